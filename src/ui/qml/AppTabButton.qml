import QtQuick
import QtQuick.Controls

// A tab of a TabBar in the app's colours: orange label and underline when selected. Enter or
// Return selects it as Space does; the focus mark sits inside, as tabs touch each other.
TabButton {
    id: tab
    Accessible.onPressAction: tab.select()
    Keys.onReturnPressed: event => { if (!event.isAutoRepeat) tab.select() }
    Keys.onEnterPressed: event => { if (!event.isAutoRepeat) tab.select() }
    function select() {
        tab.checked = true
        tab.clicked()
    }
    implicitHeight: 44
    font.family: Theme.font
    font.pixelSize: 14
    font.weight: checked ? Font.DemiBold : Font.Medium
    contentItem: Label {
        text: tab.text
        textFormat: Text.PlainText
        font: tab.font
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: tab.checked ? Theme.primaryText : Theme.textMuted
    }
    background: Rectangle {
        color: "white"
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: tab.checked ? 3 : 1
            color: tab.checked ? Theme.primary : Theme.border
        }
    }
    FocusRing { shown: tab.visualFocus; inset: 2; baseRadius: 4 }
}
