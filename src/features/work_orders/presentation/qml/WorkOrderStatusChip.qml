import QtQuick
import Brindle

// A pill with an order's status label in the status's colours.
Rectangle {
    id: chip
    property string label
    property color textColor
    property color background
    implicitWidth: text.implicitWidth + 20
    implicitHeight: text.implicitHeight + 8
    radius: height / 2
    color: chip.background
    Text {
        id: text
        anchors.centerIn: parent
        text: chip.label
        font.family: Theme.font
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: chip.textColor
    }
}
