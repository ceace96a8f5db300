import QtQuick
import QtQuick.Controls

// A button of the app: the control's own look, pressed with Enter or Return as with Space, and
// the orange focus mark when reached from the keyboard.
Button {
    id: control
    // the focus mark's corner and offset, for buttons of other shapes
    property alias focusRadius: ring.baseRadius
    property alias focusInset: ring.inset
    // the orange ring is the one focus mark: the style's own blue frame stays off
    palette.highlight: "transparent"
    // a screen reader's Press does what a click does (the control's own does nothing)
    Accessible.onPressAction: if (control.enabled) control.clicked()
    Keys.onReturnPressed: event => { if (!event.isAutoRepeat) control.clicked() }
    Keys.onEnterPressed: event => { if (!event.isAutoRepeat) control.clicked() }
    FocusRing { id: ring; shown: control.visualFocus }
}
