import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T

// The box of the app's check boxes: a rounded square, grey outlined when empty, orange with a
// white tick when ticked; darker while held, tinted while the pointer is over it.
Rectangle {
    id: mark
    required property T.AbstractButton control
    implicitWidth: 20
    implicitHeight: 20
    radius: 5
    color: mark.control.checked ? (mark.control.down ? Theme.primaryDark : Theme.primary)
                                : (mark.control.down ? Theme.primaryPressed : mark.control.hovered ? Theme.pageGrey : "white")
    border.width: mark.control.checked ? 0 : 2
    border.color: mark.control.hovered ? Theme.textMuted : Theme.textFaint
    opacity: mark.control.enabled ? 1 : 0.45
    Label {
        anchors.centerIn: parent
        visible: mark.control.checked
        text: Theme.iconCheck
        textFormat: Text.PlainText
        font.family: Theme.iconFont
        font.pixelSize: 16
        color: "white"
        Accessible.ignored: true
    }
}
