import QtQuick
import QtQuick.Controls
import Brindle

// A button of the app: the control's own look, pressed with Enter or Return as with Space, and
// the orange focus mark when reached from the keyboard.
Button {
    id: control
    // the focus mark's corner and offset, for buttons of other shapes
    property alias focusRadius: ring.baseRadius
    property alias focusInset: ring.inset
    Keys.onReturnPressed: event => { if (!event.isAutoRepeat) control.clicked() }
    Keys.onEnterPressed: event => { if (!event.isAutoRepeat) control.clicked() }
    FocusRing { id: ring; shown: control.visualFocus }
}
