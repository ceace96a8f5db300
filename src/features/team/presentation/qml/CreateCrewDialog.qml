import QtQuick
import QtQuick.Controls
import Brindle.Team
import Brindle.Ui

// A new crew by name. It stays open while the name is empty.
AppDialog {
    id: crewDialog
    required property TeamController team
    objectName: "createCrewDialog"
    title: qsTr("Crear cuadrilla")
    onAboutToShow: crewField.text = ""
    onOpened: crewField.forceActiveFocus()
    AppTextField {
        id: crewField
        objectName: "newCrewName"
        width: parent.width
        placeholderText: qsTr("Nombre de la cuadrilla")
        maximumLength: crewDialog.team.crewNameMaxLength
        inputMethodHints: Qt.ImhNoPredictiveText
    }
    footer: DialogButtonBox {
        background: null
        palette.buttonText: Theme.primaryText
        AppButton { objectName: "createCrewCancel"; text: qsTr("Cancelar"); flat: true; DialogButtonBox.buttonRole: Dialog.RejectRole }
        AppButton {
            objectName: "createCrewConfirm"
            text: qsTr("Crear")
            flat: true
            onClicked: if (crewDialog.team.createCrew(crewField.text)) crewDialog.close()
        }
    }
}
