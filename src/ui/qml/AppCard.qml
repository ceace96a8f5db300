import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// One app of the launcher; a coming-soon app is dimmed, locked and does not react. The card is
// one button for the keyboard and the screen reader.
AppPressable {
    id: card
    required property string appId
    required property string title
    required property string subtitle
    required property string iconCode // a button's own "icon" is its image
    required property string accent
    readonly property color accentColor: Theme.accent(accent)
    required property bool comingSoon
    signal opened(string appId)
    objectName: "appCard_" + card.appId
    opacity: card.comingSoon ? 0.45 : 1
    implicitHeight: 150
    padding: 14
    // a coming-soon card is still reached and told, but opens nothing
    onClicked: if (!card.comingSoon) card.opened(card.appId)
    Accessible.name: card.title + ", " + card.subtitle + (card.comingSoon ? ", " + qsTr("Próximamente") : "")

    background: Rectangle {
        radius: Theme.radius
        color: "white"
        border.color: Theme.border
    }

    contentItem: ColumnLayout {
        spacing: 8
        Rectangle {
            width: 52
            height: 52
            radius: 12
            color: Qt.rgba(card.accentColor.r, card.accentColor.g, card.accentColor.b, 0.12)
            AppIcon { anchors.centerIn: parent; icon: card.iconCode; color: card.accentColor }
        }
        Label {
            text: card.title
            textFormat: Text.PlainText
            font.bold: true
            font.pixelSize: 15
            color: Theme.text
        }
        Label {
            Layout.fillWidth: true
            text: card.subtitle
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: Theme.textMuted
            maximumLineCount: 2
            elide: Text.ElideRight
            wrapMode: Text.Wrap
        }
        Item { Layout.fillHeight: true }
    }

    Rectangle {
        objectName: "comingSoonBadge"
        visible: card.comingSoon
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 8
        radius: 8
        color: Theme.badgeDark
        width: badgeRow.implicitWidth + 12
        height: 22
        Row {
            id: badgeRow
            anchors.centerIn: parent
            spacing: 4
            AppIcon { icon: Theme.iconLock; size: 12; color: "white" }
            Label { textFormat: Text.PlainText; text: qsTr("Próximamente"); color: "white"; font.pixelSize: 10 }
        }
        HoverHandler { id: badgeHover }
        ToolTip.text: qsTr("Próximamente")
        ToolTip.visible: badgeHover.hovered
    }
}
