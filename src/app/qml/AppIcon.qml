import QtQuick
import Brindle

// One Material icon by code point.
Text {
    property string icon
    property real size: 24
    text: icon
    font.family: Theme.iconFont
    font.pixelSize: size
    color: Theme.text
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
