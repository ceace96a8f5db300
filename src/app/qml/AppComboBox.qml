import QtQuick
import QtQuick.Controls
import Brindle

// A drop-down in the app's look: a white field with a rounded border; its options are named
// "{optionPrefix}{index}" so they can be found.
ComboBox {
    id: box
    property string optionPrefix: "option_"
    property string placeholder
    implicitHeight: 48
    palette.highlight: Theme.primary
    font.family: Theme.font
    font.pixelSize: 15
    displayText: currentIndex < 0 ? placeholder : currentText
    background: Rectangle {
        radius: Theme.radius
        color: "white"
        border.color: box.activeFocus || box.popup.visible ? Theme.primary : Theme.border
    }
    delegate: ItemDelegate {
        required property int index
        required property string modelData
        objectName: box.optionPrefix + index
        width: ListView.view ? ListView.view.width : implicitWidth
        text: modelData
        font: box.font
        highlighted: box.highlightedIndex === index
    }
}
