import QtQuick
import QtQuick.Controls
import Brindle.Ui

// Whether a record has reached the back end: synced, pending (its row's tap syncs now when a sync
// action is given), or refused by the back end (the tap tells why).
Item {
    id: badge
    property bool synced
    property bool faceVerified
    property bool refused
    property bool canSync // a sync action was given
    readonly property bool tappable: !synced && (refused || canSync)
    readonly property string label: synced ? qsTr("Sincronizado") : refused ? qsTr("Rechazado") : canSync ? qsTr("Sincronizar") : qsTr("Pendiente")
    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    Column {
        id: column
        anchors.right: parent.right
        spacing: 2
        Row {
            anchors.right: parent.right
            spacing: 2
            AppIcon {
                visible: badge.faceVerified
                icon: Theme.iconShield
                color: Theme.primary
                size: 16
            }
            AppIcon {
                icon: badge.synced ? Theme.iconCloudDone : Theme.iconCloudOff
                color: badge.synced ? Theme.success : badge.refused ? Theme.error : Theme.textMuted
                size: 18
            }
            AppIcon {
                visible: badge.canSync && !badge.synced && !badge.refused
                icon: Theme.iconSync
                color: Theme.primary
                size: 14
            }
        }
        Rectangle {
            anchors.right: parent.right
            width: label.implicitWidth + (badge.refused ? 10 : 0)
            height: label.implicitHeight + (badge.refused ? 4 : 0)
            radius: height / 2
            color: badge.refused ? Theme.error : "transparent"
            Label {
                id: label
                objectName: "syncBadgeText"
                anchors.centerIn: parent
                text: badge.label
                textFormat: Text.PlainText
                color: badge.synced ? Theme.success : badge.refused ? "white" : badge.canSync ? Theme.primaryText : Theme.textMuted
                font.pixelSize: 11
                font.weight: badge.refused || badge.canSync ? Font.DemiBold : Font.Normal
            }
        }
    }
    // the row it sits in takes the tap; the pointer says this part of it does something
    HoverHandler {
        enabled: badge.tappable
        cursorShape: Qt.PointingHandCursor
    }
}
