import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle.Auth
import Brindle.Ui
import Brindle.Tenant

// Sign-in with the tenant's brand.
Page {
    id: page
    required property AuthFacade auth
    required property TenantController tenant
    property bool passwordHidden: true
    objectName: "loginPage"
    padding: 0
    background: Rectangle { color: Theme.pageGrey }
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Iniciar sesión")
    Accessible.ignored: !visible

    Component.onCompleted: tenant.loadAssets()
    StartFocus { screen: page; target: userField }

    AppToolButton {
        objectName: "settingsButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 8
        ToolTip.text: qsTr("Configuración")
        ToolTip.visible: hovered
        contentItem: AppIcon { icon: Theme.iconSettings; color: Theme.textMuted }
        onClicked: settings.open()
    }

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
            spacing: 10

            TenantLogoWidget {
                objectName: "loginTenantLogo"
                Layout.alignment: Qt.AlignHCenter
                logoUrl: page.tenant.logoUrl
                logoSource: page.tenant.logoSource
                logoFailed: page.tenant.logoFailed
                tenantName: page.tenant.tenantName
            }
            Label { textFormat: Text.PlainText; text: qsTr("Usuario"); font.pixelSize: 14; color: Theme.text; Accessible.role: Accessible.StaticText; Accessible.name: text }
            AppTextField {
                id: userField
                objectName: "usernameField"
                Layout.fillWidth: true
                placeholderText: qsTr("Usuario")
                Accessible.name: qsTr("Usuario")
                maximumLength: page.auth.usernameMaxLength
                EnterKey.type: Qt.EnterKeyNext
                onAccepted: passwordField.forceActiveFocus()
            }
            Label { textFormat: Text.PlainText; text: qsTr("Contraseña"); font.pixelSize: 14; color: Theme.text; Accessible.role: Accessible.StaticText; Accessible.name: text }
            AppTextField {
                id: passwordField
                objectName: "passwordField"
                Layout.fillWidth: true
                placeholderText: qsTr("Contraseña")
                Accessible.name: qsTr("Contraseña")
                echoMode: page.passwordHidden ? TextInput.Password : TextInput.Normal
                rightPadding: 48
                EnterKey.type: Qt.EnterKeyDone
                onAccepted: page.auth.submitLogin(userField.text, text)
                AppToolButton {
                    objectName: "passwordToggle"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    Accessible.name: page.passwordHidden ? qsTr("Mostrar contraseña") : qsTr("Ocultar contraseña")
                    contentItem: AppIcon {
                        icon: page.passwordHidden ? Theme.iconVisibility : Theme.iconVisibilityOff
                        color: Theme.textMuted
                    }
                    onClicked: page.passwordHidden = !page.passwordHidden
                }
            }
            Rectangle {
                objectName: "loginErrorBox"
                Layout.fillWidth: true
                visible: page.auth.loginError.length > 0
                Announcement { text: page.auth.loginError }
                implicitHeight: errorRow.implicitHeight + 20
                radius: 8
                color: Theme.errorContainer
                border.color: Theme.errorBorder
                RowLayout {
                    id: errorRow
                    anchors.fill: parent
                    anchors.margins: 10
                    spacing: 8
                    AppIcon { icon: Theme.iconError; size: 18; color: Theme.error }
                    Label {
                        objectName: "loginError"
                        Layout.fillWidth: true
                        text: page.auth.loginError
                        textFormat: Text.PlainText
                        color: Theme.danger
                        wrapMode: Text.Wrap
                        font.pixelSize: 13
                    }
                }
            }
            PrimaryButton {
                objectName: "loginButton"
                Layout.fillWidth: true
                Layout.topMargin: 6
                text: qsTr("Iniciar sesión")
                busy: page.auth.loading
                onClicked: page.auth.submitLogin(userField.text, passwordField.text)
            }
        }
    }

    TenantSettingsSheet {
        id: settings
        tenant: page.tenant
    }
}
