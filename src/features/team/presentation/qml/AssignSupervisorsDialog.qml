pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle.Team
import Brindle.Ui

// A crew's supervisors, chosen among the active supervisors; saved on "Guardar".
AppDialog {
    id: assignDialog
    required property TeamController team
    property string crewId
    // ids in the order chosen; ids of people no longer offered stay and are saved again
    property var selected: []
    function openFor(crew, supervisorIds) {
        assignDialog.crewId = crew
        assignDialog.selected = supervisorIds.slice()
        assignDialog.open()
    }
    function toggle(id, on) {
        const rest = assignDialog.selected.filter(x => x !== id)
        assignDialog.selected = on ? rest.concat([id]) : rest
    }
    objectName: "assignDialog"
    title: qsTr("Asignar supervisores")
    // it opens on the first supervisor to tick, or on "Cancelar" when there is none
    property Item firstCandidate: null
    onOpened: {
        if (assignDialog.firstCandidate !== null)
            assignDialog.firstCandidate.forceActiveFocus()
        else
            assignCancel.forceActiveFocus()
    }
    ColumnLayout {
        width: parent.width
        Label {
            objectName: "noCandidates"
            Layout.fillWidth: true
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            visible: candidateRows.count === 0
            wrapMode: Text.Wrap
            text: qsTr("No hay supervisores disponibles. Marca usuarios como supervisor primero.")
            textFormat: Text.PlainText
            font.pixelSize: 14
            color: Theme.text
        }
        Repeater {
            id: candidateRows
            model: assignDialog.team.candidates
            onItemAdded: (index, item) => { if (index === 0) assignDialog.firstCandidate = item }
            delegate: CheckDelegate {
                id: candidate
                required property string userId
                required property string displayName
                required property string username
                objectName: "candidate_" + candidate.userId
                Layout.fillWidth: true
                // a delegate takes no focus of its own; in this dialog each one is a check box to reach
                focusPolicy: Qt.StrongFocus
                checked: assignDialog.selected.indexOf(candidate.userId) >= 0
                onToggled: assignDialog.toggle(candidate.userId, checked)
                // the label is drawn by hand, so the screen reader gets it here
                Accessible.name: candidate.displayName + ", @" + candidate.username
                Accessible.onToggleAction: { candidate.toggle(); candidate.toggled() }
                Accessible.onPressAction: { candidate.toggle(); candidate.toggled() }
                Keys.onReturnPressed: event => { if (!event.isAutoRepeat) { candidate.toggle(); candidate.toggled() } }
                Keys.onEnterPressed: event => { if (!event.isAutoRepeat) { candidate.toggle(); candidate.toggled() } }
                FocusRing { shown: candidate.visualFocus; inset: 1; baseRadius: 4 }
                indicator: AppCheckMark {
                    control: candidate
                    x: candidate.width - width - candidate.rightPadding
                    y: candidate.topPadding + (candidate.availableHeight - height) / 2
                }
                background: Rectangle {
                    radius: 8
                    color: candidate.down ? Theme.primaryPressed : candidate.hovered ? Theme.hoverShade : "transparent"
                }
                contentItem: ColumnLayout {
                    spacing: 0
                    Label { textFormat: Text.PlainText; text: candidate.displayName; font.pixelSize: 15; color: Theme.text }
                    Label { textFormat: Text.PlainText; text: "@" + candidate.username; font.pixelSize: 12; color: Theme.textMuted }
                }
            }
        }
    }
    footer: DialogButtonBox {
        background: null
        palette.buttonText: Theme.primaryText
        AppButton { id: assignCancel; objectName: "assignCancel"; text: qsTr("Cancelar"); flat: true; DialogButtonBox.buttonRole: Dialog.RejectRole }
        AppButton { objectName: "assignSave"; text: qsTr("Guardar"); flat: true; onClicked: assignDialog.accept() }
    }
    onAccepted: assignDialog.team.assignSupervisors(assignDialog.crewId, assignDialog.selected)
}
