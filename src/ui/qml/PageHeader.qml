import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The title bar of a page: back (or the page's own mark when there is nowhere to go back to),
// the title with an optional line below it, and the page's own actions after it. Alt+Left and
// Escape go back as the arrow does, on the page on show only.
Rectangle {
    id: header
    property string title
    property string subtitle
    property string backText: qsTr("Atrás")
    property bool canGoBack: true
    // Shown in place of the back button when there is nowhere to go back to.
    property Component mark
    default property alias actions: actionRow.data
    readonly property alias backButton: backButton
    // Whether the page this header heads is the settled top of its StackView: a page lower in the
    // stack, or one still sliding in or out, does not go back (nor does a page shown alone).
    readonly property bool onActivePage: {
        for (let p = header.parent; p; p = p.parent) {
            if (p.StackView.view)
                return p.StackView.status === StackView.Active
        }
        return false
    }
    signal back()
    implicitHeight: 56
    color: "white"

    // An open popup takes Escape first (it closes); only then does Escape go back.
    Shortcut {
        sequences: ["Alt+Left", "Escape"]
        enabled: header.canGoBack && header.visible && header.onActivePage
        onActivated: header.back()
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        spacing: 4
        AppToolButton {
            id: backButton
            objectName: "backButton"
            visible: header.canGoBack
            ToolTip.text: header.backText
            ToolTip.visible: hovered
            contentItem: AppIcon { icon: Theme.iconBack }
            onClicked: header.back()
        }
        // a repeater of one, as a loader cannot build a component of a bound file in Qt 6.4
        Row {
            visible: !header.canGoBack && header.mark !== null
            Layout.leftMargin: 8
            Repeater {
                model: !header.canGoBack && header.mark !== null ? 1 : 0
                delegate: header.mark
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: header.canGoBack ? 0 : 4
            spacing: 0
            Label {
                objectName: "pageTitle"
                Layout.fillWidth: true
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                text: header.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 18
                font.weight: Font.DemiBold
                color: Theme.text
            }
            Label {
                objectName: "pageSubtitle"
                Layout.fillWidth: true
                visible: header.subtitle.length > 0
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                text: header.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 12
                color: Theme.textMuted
            }
        }
        Row { id: actionRow; spacing: 0 }
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Theme.border
    }
}
