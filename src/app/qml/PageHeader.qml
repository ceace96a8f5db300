import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle

// The title bar of a page: back (or the page's own mark when there is nowhere to go back to),
// the title with an optional line below it, and the page's own actions after it.
Rectangle {
    id: header
    property string title
    property string subtitle
    property string backText: "Atrás"
    property bool canGoBack: true
    // Shown in place of the back button when there is nowhere to go back to.
    property Component mark
    default property alias actions: actionRow.data
    signal back()
    implicitHeight: 56
    color: "white"

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        spacing: 4
        ToolButton {
            objectName: "backButton"
            visible: header.canGoBack
            ToolTip.text: header.backText
            ToolTip.visible: hovered
            contentItem: AppIcon { icon: Theme.iconBack }
            onClicked: header.back()
        }
        Loader {
            visible: !header.canGoBack && header.mark !== null
            Layout.leftMargin: 8
            sourceComponent: header.canGoBack ? null : header.mark
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: header.canGoBack ? 0 : 4
            spacing: 0
            Text {
                objectName: "pageTitle"
                Layout.fillWidth: true
                text: header.title
                elide: Text.ElideRight
                font.family: Theme.font
                font.pixelSize: 18
                font.weight: Font.DemiBold
                color: Theme.text
            }
            Text {
                objectName: "pageSubtitle"
                Layout.fillWidth: true
                visible: header.subtitle.length > 0
                text: header.subtitle
                elide: Text.ElideRight
                font.family: Theme.font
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
