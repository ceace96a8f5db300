import QtQuick
import QtQuick.Controls

// A floating round button: pressed with Enter or Return as with Space, and marked when reached
// from the keyboard, a little outside its own corner.
RoundButton {
    id: control
    property alias focusRadius: ring.baseRadius
    Accessible.onPressAction: if (control.enabled) control.clicked()
    Keys.onReturnPressed: event => { if (!event.isAutoRepeat) control.clicked() }
    Keys.onEnterPressed: event => { if (!event.isAutoRepeat) control.clicked() }
    FocusRing { id: ring; shown: control.visualFocus; baseRadius: control.radius }
}
