import QtQuick
import QtQuick.Controls
import Brindle.WorkOrders
import Brindle.Ui

// Installs one item of the order, with optional notes.
AppDialog {
    id: installDialog
    required property WorkOrderDetailController detail
    property string itemId
    property string itemDescription
    // before it closes: the item's "Instalar" goes away with it
    signal installed(string itemId)
    function openFor(id, description) {
        installDialog.itemId = id
        installDialog.itemDescription = description
        notesField.text = ""
        notesField.errorText = ""
        installDialog.open()
    }
    objectName: "installDialog"
    title: qsTr("Instalar ítem")
    onOpened: notesField.focusField()
    Column {
        width: parent.width
        spacing: 12
        Label {
            width: parent.width
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: installDialog.itemDescription
            textFormat: Text.PlainText
            font.pixelSize: 14
            color: Theme.textMuted
        }
        AppTextArea {
            id: notesField
            objectName: "notesField"
            width: parent.width
            placeholderText: qsTr("Notas (opcional)")
            maxLines: 2
            maximumLength: installDialog.detail.notesMaxLength
        }
    }
    footer: DialogButtonBox {
        background: null
        palette.buttonText: Theme.primaryText
        AppButton { objectName: "installCancel"; text: qsTr("Cancelar"); flat: true; DialogButtonBox.buttonRole: Dialog.RejectRole }
        AppButton {
            objectName: "installConfirm"
            text: qsTr("Instalar")
            flat: true
            onClicked: {
                const problem = installDialog.detail.install(installDialog.itemId, notesField.text)
                if (problem.length === 0) {
                    installDialog.installed(installDialog.itemId)
                    installDialog.releaseOpener()
                    installDialog.close()
                }
                else
                    notesField.errorText = problem
            }
        }
    }
}
