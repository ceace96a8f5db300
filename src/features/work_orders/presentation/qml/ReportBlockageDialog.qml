import QtQuick
import QtQuick.Controls
import Brindle.WorkOrders
import Brindle.Ui

// Reports why the order cannot go on; the reason is required.
AppDialog {
    id: blockageDialog
    required property WorkOrderDetailController detail
    objectName: "blockageDialog"
    title: qsTr("Reportar bloqueo")
    onAboutToShow: { reasonField.text = ""; reasonField.errorText = "" }
    onOpened: reasonField.focusField()
    AppTextArea {
        id: reasonField
        objectName: "reasonField"
        width: parent.width
        placeholderText: qsTr("Motivo del bloqueo")
        maxLines: 3
        maximumLength: blockageDialog.detail.reasonMaxLength
    }
    footer: DialogButtonBox {
        background: null
        palette.buttonText: Theme.primaryText
        AppButton { objectName: "blockageCancel"; text: qsTr("Cancelar"); flat: true; DialogButtonBox.buttonRole: Dialog.RejectRole }
        AppButton {
            objectName: "blockageConfirm"
            text: qsTr("Reportar")
            flat: true
            onClicked: {
                const problem = blockageDialog.detail.reportBlockage(reasonField.text)
                if (problem.length === 0)
                    blockageDialog.close()
                else
                    reasonField.errorText = problem
            }
        }
    }
}
