import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle.Tenant
import Brindle.Ui

// First run: the organisation's access ID.
Page {
    id: page
    required property TenantController tenant
    objectName: "tenantEntryPage"
    padding: 0
    background: Rectangle { color: Theme.pageGrey }
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("ID de acceso Brindle")
    Accessible.ignored: !visible

    Component.onCompleted: tenant.resetForm()
    StartFocus { screen: page; target: slugField }

    Rectangle {
        anchors.centerIn: parent
        width: parent.width - 48
        height: column.implicitHeight + 48
        radius: Theme.radius
        color: "white"
        border.color: Theme.border

        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: 24
            spacing: 12

            TenantLogoWidget {
                Layout.alignment: Qt.AlignHCenter
            }
            Label {
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                text: qsTr("ID de acceso Brindle")
                textFormat: Text.PlainText
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: Theme.text
            }
            AppTextField {
                id: slugField
                objectName: "tenantField"
                Layout.fillWidth: true
                placeholderText: qsTr("ej. norbeck")
                Accessible.name: qsTr("ID de acceso Brindle")
                maximumLength: page.tenant.accessIdMaxLength
                hasError: page.tenant.error.length > 0
                EnterKey.type: Qt.EnterKeyDone
                onAccepted: page.tenant.continueWith(text)
            }
            Label {
                objectName: "tenantError"
                Layout.fillWidth: true
                visible: text.length > 0
                Accessible.ignored: true
                Announcement { text: parent.text }
                text: page.tenant.error
                textFormat: Text.PlainText
                color: Theme.error
                wrapMode: Text.Wrap
                font.pixelSize: 12
            }
            PrimaryButton {
                objectName: "continueButton"
                Layout.fillWidth: true
                text: qsTr("Continuar")
                busy: page.tenant.busy
                onClicked: page.tenant.continueWith(slugField.text)
            }
        }
    }
}
