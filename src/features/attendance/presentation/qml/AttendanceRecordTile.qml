import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle.Ui

// One attendance record: how it was proven, its times and dwell, its site, and its sync badge.
// For the keyboard and the screen reader the tile is one item that reads the record out; when
// the badge can be tapped (sync now, why refused), pressing the tile does the same.
AppListRow {
    id: tile
    required property int index
    required property string recordId
    required property string method
    required property string checkInTime
    required property string checkOutTime
    required property string dwell
    required property bool open
    required property bool voided
    required property string siteName
    required property bool synced
    required property bool faceVerified
    required property bool refused
    required property string refusal
    property bool canSync: !synced
    // the record the screen was opened on
    property bool marked: false
    // the day this record belongs to, as the list's day header shows it
    property string dayLabel
    signal syncRequested()
    signal refusalRequested(string reason)

    function tapBadge() {
        if (!syncBadge.tappable)
            return
        if (tile.refused)
            tile.refusalRequested(tile.refusal)
        else
            tile.syncRequested()
    }
    // what the screen reader says: the day, the times and the sync state; the dwell and the site follow
    readonly property string spokenText: {
        const parts = []
        if (tile.dayLabel.length > 0)
            parts.push(tile.dayLabel)
        if (tile.voided)
            parts.push(qsTr("Anulado"))
        parts.push(qsTr("entrada %1").arg(tile.checkInTime))
        if (tile.checkOutTime.length > 0)
            parts.push(qsTr("salida %1").arg(tile.checkOutTime))
        else if (tile.open)
            parts.push(qsTr("en curso"))
        parts.push(syncBadge.label)
        return parts.join(", ")
    }
    readonly property string spokenDetail: {
        const parts = []
        if (tile.checkOutTime.length > 0 && tile.dwell.length > 0)
            parts.push(tile.dwell)
        if (tile.siteName.length > 0)
            parts.push(tile.siteName)
        return parts.join(", ")
    }
    // the list follows the focus, so a record reached by Tab scrolls into view
    onActiveFocusChanged: if (activeFocus && ListView.view) ListView.view.currentIndex = tile.index
    // a row of the history; pressed, it does what a tap on its badge does
    Accessible.name: tile.spokenText
    Accessible.description: tile.spokenDetail
    onClicked: tile.tapBadge()

    objectName: "recordTile_" + recordId
    leftPadding: 12
    rightPadding: 12
    topPadding: 10
    bottomPadding: 10
    background: Rectangle {
        radius: Theme.radius
        color: "white"
        border.color: tile.marked ? Theme.error : Theme.border
        border.width: tile.marked ? 2 : 1
    }

    // the row is not part of the content item (a deferred item holds no ids): it fills it
    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
    }
    RowLayout {
        id: row
        anchors.fill: tile.contentItem
        spacing: 12
        Rectangle {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            radius: 20
            color: tile.voided ? Theme.lightGrey : Theme.lightOrange
            AppIcon {
                anchors.centerIn: parent
                icon: tile.voided ? Theme.iconBlock : tile.method === "qr" ? Theme.iconQrCode : Theme.iconLocation
                color: tile.voided ? Theme.textMuted : Theme.primaryText
                size: 20
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            RowLayout {
                Layout.fillWidth: true
                spacing: 4
                Rectangle {
                    visible: tile.voided
                    implicitWidth: voidedText.implicitWidth + 10
                    implicitHeight: voidedText.implicitHeight + 4
                    radius: 4
                    color: Theme.errorContainer
                    Label {
                        id: voidedText
                        objectName: "voidedTag"
                        anchors.centerIn: parent
                        text: qsTr("Anulado")
                        textFormat: Text.PlainText
                        color: Theme.error
                        font.pixelSize: 10
                        font.weight: Font.DemiBold
                    }
                }
                AppIcon {
                    icon: Theme.iconLogin
                    size: 16
                    color: tile.voided ? Theme.textMuted : Theme.primary
                }
                Label {
                    objectName: "checkInTime"
                    text: tile.checkInTime
                    textFormat: Text.PlainText
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    font.strikeout: tile.voided
                    color: tile.voided ? Theme.textMuted : Theme.text
                }
                AppIcon {
                    visible: tile.checkOutTime.length > 0
                    icon: Theme.iconLogout
                    size: 16
                    color: Theme.textMuted
                }
                Label {
                    objectName: "checkOutTime"
                    visible: tile.checkOutTime.length > 0
                    text: tile.checkOutTime
                    textFormat: Text.PlainText
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    font.strikeout: tile.voided
                    color: tile.voided ? Theme.textMuted : Theme.text
                }
                Label {
                    id: dwellText
                    objectName: "dwellText"
                    Layout.fillWidth: true
                    visible: tile.checkOutTime.length > 0 || tile.open
                    text: tile.checkOutTime.length > 0 ? "· " + tile.dwell : qsTr("· en curso")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 13
                    color: tile.open ? Theme.primaryText : Theme.textMuted
                }
                Item { Layout.fillWidth: true; visible: !dwellText.visible }
            }
            RowLayout {
                Layout.fillWidth: true
                visible: tile.siteName.length > 0
                spacing: 4
                AppIcon { icon: Theme.iconPlace; size: 14; color: Theme.textMuted }
                Label {
                    objectName: "siteLine"
                    Layout.fillWidth: true
                    text: tile.siteName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 12
                    color: Theme.textMuted
                }
            }
        }
        SyncBadge {
            id: syncBadge
            objectName: "syncBadge_" + tile.recordId
            synced: tile.synced
            faceVerified: tile.faceVerified
            refused: tile.refused
            canSync: tile.canSync
        }
    }
}
