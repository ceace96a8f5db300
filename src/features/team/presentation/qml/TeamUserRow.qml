import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle.Ui

// One user of the team: the initial, the name with a chip when a supervisor, "@user · Activo",
// and the switch that turns the user on or off. The row reads out the user; the arrow keys land
// on it and hand the focus on to the switch, which Enter toggles as Space does.
Rectangle {
    id: row
    required property int index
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
    Accessible.role: Accessible.ListItem
    Accessible.name: row.displayName + (row.isSupervisor ? ", " + qsTr("Supervisor") : "") + ", " + row.subtitle
    onActiveFocusChanged: {
        if (!row.activeFocus)
            return
        if (row.ListView.view)
            row.ListView.view.currentIndex = row.index
        activeSwitch.forceActiveFocus(Qt.TabFocusReason)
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
            Label {
                objectName: "avatarInitial"
                anchors.centerIn: parent
                text: row.initial
                textFormat: Text.PlainText
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: Theme.primaryText
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Row {
                Layout.fillWidth: true
                spacing: 6
                Label {
                    objectName: "userName"
                    width: Math.min(implicitWidth, parent.width - (chip.visible ? chip.width + 6 : 0))
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.displayName
                    textFormat: Text.PlainText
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
                    Label {
                        id: chipText
                        anchors.centerIn: parent
                        text: qsTr("Supervisor")
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        color: Theme.primaryText
                    }
                }
            }
            Label {
                objectName: "userSubtitle"
                text: row.subtitle
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.textMuted
            }
        }
        AppSwitch {
            id: activeSwitch
            objectName: "activeSwitch_" + row.userId
            checked: row.active
            Accessible.name: qsTr("Activo: %1").arg(row.displayName)
            onToggled: row.activeToggled(row.userId, checked)
            onActiveFocusChanged: if (activeFocus && row.ListView.view) row.ListView.view.currentIndex = row.index
            // a screen reader's Toggle and Press save, as Space does
            Accessible.onToggleAction: { activeSwitch.toggle(); activeSwitch.toggled() }
            Accessible.onPressAction: { activeSwitch.toggle(); activeSwitch.toggled() }
            Keys.onReturnPressed: event => { if (!event.isAutoRepeat) { activeSwitch.toggle(); activeSwitch.toggled() } }
            Keys.onEnterPressed: event => { if (!event.isAutoRepeat) { activeSwitch.toggle(); activeSwitch.toggled() } }
            FocusRing { shown: activeSwitch.visualFocus; inset: -2; baseRadius: 8 }
        }
    }
    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.border }
}
