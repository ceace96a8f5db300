import QtQuick
import QtQuick.Controls

// An icon button of a bar: named for the screen reader by its tooltip, pressed with Enter or
// Return as with Space, and marked when reached from the keyboard.
ToolButton {
    id: control
    Accessible.name: control.ToolTip.text
    // the orange ring is the one focus mark: the style's own blue frame stays off
    palette.highlight: "transparent"
    Accessible.onPressAction: if (control.enabled) control.clicked()
    Keys.onReturnPressed: event => { if (!event.isAutoRepeat) control.clicked() }
    Keys.onEnterPressed: event => { if (!event.isAutoRepeat) control.clicked() }
    FocusRing { shown: control.visualFocus; inset: -1; baseRadius: 8 }
}
