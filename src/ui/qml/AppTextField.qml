import QtQuick
import QtQuick.Controls

// Outlined text field of the theme.
TextField {
    id: field
    property bool hasError: false
    font.family: Theme.font
    font.pixelSize: 15
    leftPadding: 16
    rightPadding: 16
    topPadding: 14
    bottomPadding: 14
    color: Theme.text
    placeholderTextColor: Theme.textMuted
    inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
    // a field with a label above it names itself by the label instead
    Accessible.name: field.placeholderText
    background: Rectangle {
        radius: Theme.radius
        color: "white"
        border.color: field.hasError ? Theme.error : (field.activeFocus ? Theme.primary : Theme.border)
        border.width: field.activeFocus ? 2 : 1
    }
}
