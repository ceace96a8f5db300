import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle.Auth
import Brindle.Ui

// A stored session behind the biometric lock.
Page {
    id: page
    required property AuthFacade auth
    objectName: "lockScreen"
    padding: 0
    background: Rectangle { color: "white" }
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Desbloquear")
    Accessible.ignored: !visible

    // the prompt opens as the screen shows; Qt 6.4's qmllint takes Qt.callLater for a property, not the method it is
    Component.onCompleted: Qt.callLater(auth.unlock) // qmllint disable
    StartFocus { screen: page; target: unlockButton }

    ColumnLayout {
        anchors.centerIn: parent
        width: parent.width - 64
        spacing: 14
        AppIcon { Layout.alignment: Qt.AlignHCenter; icon: Theme.iconLock; size: 56; color: Theme.primary }
        Label {
            objectName: "lockGreeting"
            Layout.alignment: Qt.AlignHCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: qsTr("Hola, %1").arg(page.auth.displayName)
            textFormat: Text.PlainText
            font.pixelSize: 22
            font.bold: true
            color: Theme.text
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: qsTr("Desbloquea con tu biometría para continuar")
            textFormat: Text.PlainText
            font.pixelSize: 14
            color: Theme.textMuted
        }
        PrimaryButton {
            id: unlockButton
            objectName: "unlockButton"
            Layout.fillWidth: true
            glyph: Theme.iconFingerprint
            text: qsTr("Desbloquear")
            onClicked: page.auth.unlock()
        }
        AppButton {
            objectName: "usePasswordButton"
            Layout.alignment: Qt.AlignHCenter
            flat: true
            text: qsTr("Usar contraseña")
            font.family: Theme.font
            onClicked: page.auth.logout()
        }
    }
}
