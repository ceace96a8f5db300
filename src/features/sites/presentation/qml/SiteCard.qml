import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle.Ui

// One site in the list: its icon, name and address; the whole card opens it. Tab or the arrows
// reach it, Enter or Space opens it.
AppListRow {
    id: card
    required property int index
    required property string siteId
    required property string name
    required property string address
    required property bool hasGeofence
    signal tapped()
    objectName: "siteCard_" + card.siteId
    padding: 12
    onClicked: card.tapped()
    background: Rectangle {
        radius: Theme.radius
        color: "white"
        border.color: Theme.border
    }

    // the list follows the focus, so a card reached by Tab scrolls into view
    onActiveFocusChanged: if (activeFocus && ListView.view) ListView.view.currentIndex = card.index
    Accessible.name: card.address.length > 0 ? card.name + ", " + card.address : card.name

    contentItem: RowLayout {
        spacing: 12
        Rectangle {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            radius: 10
            color: Theme.primaryPressed
            AppIcon {
                objectName: "siteIcon"
                anchors.centerIn: parent
                icon: card.hasGeofence ? Theme.iconLocation : Theme.iconBuilding
                color: Theme.primaryText
                size: 22
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: card.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: Theme.text
            }
            Label {
                Layout.fillWidth: true
                visible: card.address.length > 0
                text: card.address
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 13
                color: Theme.textMuted
            }
        }
        AppIcon { icon: Theme.iconChevronRight; color: Theme.textMuted }
    }
}
