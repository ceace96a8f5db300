import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// One app of the launcher; a coming-soon app is dimmed, locked and does not react. The card is
// one button for the keyboard and the screen reader: Tab reaches it, Enter or Space opens it.
Rectangle {
    id: card
    required property string appId
    required property string title
    required property string subtitle
    required property string icon
    required property string accent
    readonly property color accentColor: Theme.accent(accent)
    required property bool comingSoon
    signal opened(string appId)
    objectName: "appCard_" + card.appId
    radius: Theme.radius
    color: "white"
    border.color: Theme.border
    opacity: card.comingSoon ? 0.45 : 1
    implicitHeight: 150

    function open() {
        if (!card.comingSoon)
            card.opened(card.appId)
    }
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: card.title + ", " + card.subtitle + (card.comingSoon ? ", " + qsTr("Próximamente") : "")
    Accessible.focusable: true
    Accessible.onPressAction: card.open()
    Keys.onReturnPressed: event => { if (!event.isAutoRepeat) card.open() }
    Keys.onEnterPressed: event => { if (!event.isAutoRepeat) card.open() }
    Keys.onSpacePressed: event => { if (!event.isAutoRepeat) card.open() }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 14
        spacing: 8
        Rectangle {
            width: 52
            height: 52
            radius: 12
            color: Qt.rgba(card.accentColor.r, card.accentColor.g, card.accentColor.b, 0.12)
            AppIcon { anchors.centerIn: parent; icon: card.icon; color: card.accentColor }
        }
        Text {
            text: card.title
            textFormat: Text.PlainText
            font.family: Theme.font
            font.bold: true
            font.pixelSize: 15
            color: Theme.text
        }
        Text {
            Layout.fillWidth: true
            text: card.subtitle
            textFormat: Text.PlainText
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
            Text { textFormat: Text.PlainText; text: qsTr("Próximamente"); color: "white"; font.family: Theme.font; font.pixelSize: 10 }
        }
        HoverHandler { id: badgeHover }
        ToolTip.text: qsTr("Próximamente")
        ToolTip.visible: badgeHover.hovered
    }

    MouseArea {
        anchors.fill: parent
        enabled: !card.comingSoon
        // as a button does, so the focus comes back here once the app closes
        onPressed: card.forceActiveFocus(Qt.MouseFocusReason)
        onClicked: card.opened(card.appId)
    }
    FocusRing { shown: card.activeFocus }
}
