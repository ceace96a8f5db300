import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle

// The title bar of a pushed page: back, the title, and the page's own actions after it.
Rectangle {
    id: header
    property string title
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
            ToolTip.text: "Atrás"
            ToolTip.visible: hovered
            contentItem: AppIcon { icon: Theme.iconBack }
            onClicked: header.back()
        }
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
