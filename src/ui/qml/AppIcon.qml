import QtQuick
import QtQuick.Controls

// One Material icon by code point. A glyph says nothing a screen reader should read: the control
// or text it sits in carries the words, so it stays out of the accessible tree unless told.
Label {
    property string icon
    property real size: 24
    property bool decorative: true
    Accessible.ignored: decorative
    text: icon
    textFormat: Text.PlainText
    font.family: Theme.iconFont
    font.pixelSize: size
    // the icon font's one weight, whatever the weight of the control it sits in
    font.weight: Font.Normal
    color: Theme.text
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
