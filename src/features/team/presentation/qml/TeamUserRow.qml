import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle

// One user of the team: the initial, the name with a chip when a supervisor, "@user · Activo",
// and the switch that turns the user on or off.
Rectangle {
    id: row
    required property string userId
    required property string displayName
    required property bool isSupervisor
    required property bool active
    required property string initial
    required property string subtitle
    signal activeToggled(string userId, bool on)
    objectName: "userRow_" + row.userId
    height: 64
    color: "white"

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
            Text {
                objectName: "avatarInitial"
                anchors.centerIn: parent
                text: row.initial
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: Theme.primary
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Row {
                Layout.fillWidth: true
                spacing: 6
                Text {
                    objectName: "userName"
                    width: Math.min(implicitWidth, parent.width - (chip.visible ? chip.width + 6 : 0))
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.displayName
                    elide: Text.ElideRight
                    font.pixelSize: 15
                    font.weight: Font.Medium
                    color: Theme.text
                }
                Rectangle {
                    id: chip
                    objectName: "supervisorChip"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: row.isSupervisor
                    width: chipText.implicitWidth + 12
                    height: chipText.implicitHeight + 4
                    radius: height / 2
                    color: Theme.lightOrange
                    Text {
                        id: chipText
                        anchors.centerIn: parent
                        text: "Supervisor"
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        color: Theme.primary
                    }
                }
            }
            Text {
                objectName: "userSubtitle"
                text: row.subtitle
                font.pixelSize: 12
                color: Theme.textMuted
            }
        }
        Switch {
            objectName: "activeSwitch_" + row.userId
            palette.highlight: Theme.primary
            checked: row.active
            onToggled: row.activeToggled(row.userId, checked)
        }
    }
    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.border }
}
