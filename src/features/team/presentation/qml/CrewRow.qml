import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle.Ui

// One crew: its name, its supervisors' line, and "Asignar" to choose them. The row reads out the
// crew; the arrow keys land on it and hand the focus on to "Asignar".
Rectangle {
    id: row
    required property int index
    required property string crewId
    required property string name
    required property var supervisorIds
    required property string supervisorsLine
    signal assignRequested(string crewId, var supervisorIds)
    objectName: "crewRow_" + row.crewId
    height: 64
    color: "white"
    Accessible.role: Accessible.ListItem
    Accessible.name: row.name + ", " + row.supervisorsLine
    onActiveFocusChanged: {
        if (!row.activeFocus)
            return
        if (row.ListView.view)
            row.ListView.view.currentIndex = row.index
        assignButton.forceActiveFocus(Qt.TabFocusReason)
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        spacing: 12
        Rectangle {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            radius: 20
            color: Theme.lightOrange
            AppIcon { anchors.centerIn: parent; icon: Theme.iconGroup; color: Theme.primaryText; size: 22 }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                objectName: "crewName"
                Layout.fillWidth: true
                text: row.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 15
                font.weight: Font.Medium
                color: Theme.text
            }
            Label {
                objectName: "crewSupervisors"
                Layout.fillWidth: true
                text: row.supervisorsLine
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 12
                color: Theme.textMuted
            }
        }
        AppButton {
            id: assignButton
            objectName: "assignButton_" + row.crewId
            Accessible.name: qsTr("Asignar supervisores a %1").arg(row.name)
            onActiveFocusChanged: if (activeFocus && row.ListView.view) row.ListView.view.currentIndex = row.index
            text: qsTr("Asignar")
            flat: true
            palette.buttonText: Theme.primaryText
            onClicked: row.assignRequested(row.crewId, row.supervisorIds)
        }
    }
    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.border }
}
