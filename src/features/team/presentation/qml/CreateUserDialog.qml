import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle.Team
import Brindle.Ui

// A new user: name, username and whether a supervisor. It stays open while a field is empty.
AppDialog {
    id: userDialog
    required property TeamController team
    objectName: "createUserDialog"
    title: qsTr("Crear usuario")
    onAboutToShow: { nameField.text = ""; usernameField.text = ""; supervisorBox.checked = false }
    onOpened: nameField.forceActiveFocus()
    ColumnLayout {
        width: parent.width
        spacing: 8
        AppTextField {
            id: nameField
            objectName: "newUserName"
            Layout.fillWidth: true
            placeholderText: qsTr("Nombre")
            maximumLength: userDialog.team.nameMaxLength
            // the keyboard may start words with capitals; what is typed stays as typed ("de la Cruz")
            inputMethodHints: Qt.ImhNoPredictiveText
        }
        AppTextField {
            id: usernameField
            objectName: "newUserUsername"
            Layout.fillWidth: true
            placeholderText: qsTr("Usuario")
            maximumLength: userDialog.team.usernameMaxLength
            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
        }
        AppCheckBox {
            id: supervisorBox
            objectName: "newUserSupervisor"
            text: qsTr("Es supervisor")
            Accessible.onToggleAction: { supervisorBox.toggle(); supervisorBox.toggled() }
            Accessible.onPressAction: { supervisorBox.toggle(); supervisorBox.toggled() }
            Keys.onReturnPressed: event => { if (!event.isAutoRepeat) { supervisorBox.toggle(); supervisorBox.toggled() } }
            Keys.onEnterPressed: event => { if (!event.isAutoRepeat) { supervisorBox.toggle(); supervisorBox.toggled() } }
            FocusRing { shown: supervisorBox.visualFocus; inset: -2; baseRadius: 6 }
        }
    }
    footer: DialogButtonBox {
        background: null
        palette.buttonText: Theme.primaryText
        AppButton { objectName: "createUserCancel"; text: qsTr("Cancelar"); flat: true; DialogButtonBox.buttonRole: Dialog.RejectRole }
        AppButton {
            objectName: "createUserConfirm"
            text: qsTr("Crear")
            flat: true
            onClicked: if (userDialog.team.createUser(nameField.text, usernameField.text, supervisorBox.checked)) userDialog.close()
        }
    }
}
