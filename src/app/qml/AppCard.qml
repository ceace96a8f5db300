import QtQuick
import Brindle
import QtQuick.Controls
import QtQuick.Layouts

// One app of the launcher; a coming-soon app is dimmed, locked and does not react.
Rectangle {
    id: card
    required property var descriptor
    signal opened(string id)
    objectName: "appCard_" + descriptor.id
    radius: Theme.radius
    color: "white"
    border.color: Theme.border
    opacity: descriptor.comingSoon ? 0.45 : 1
    implicitHeight: 150

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 14
        spacing: 8
        Rectangle {
            width: 52
            height: 52
            radius: 12
            color: Qt.rgba(card.descriptor.accentColor.r, card.descriptor.accentColor.g, card.descriptor.accentColor.b, 0.12)
            AppIcon { anchors.centerIn: parent; icon: card.descriptor.icon; color: card.descriptor.accentColor }
        }
        Text {
            text: card.descriptor.title
            font.family: Theme.font
            font.bold: true
            font.pixelSize: 15
            color: Theme.text
        }
        Text {
            Layout.fillWidth: true
            text: card.descriptor.subtitle
            font.family: Theme.font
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
        visible: card.descriptor.comingSoon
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
            Text { text: "Próximamente"; color: "white"; font.family: Theme.font; font.pixelSize: 10 }
        }
        HoverHandler { id: badgeHover }
        ToolTip.text: "Próximamente"
        ToolTip.visible: badgeHover.hovered
    }

    MouseArea {
        anchors.fill: parent
        enabled: !card.descriptor.comingSoon
        onClicked: card.opened(card.descriptor.id)
    }
}
