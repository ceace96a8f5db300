import QtQuick
import QtQuick.Controls
import Brindle.Ui

// Something pressed that is not a plain button — a card, a row of a list. The control gives Tab,
// Space, the pressed and hovered states, the disabled state and a button's role to a screen
// reader; this adds what it leaves out: Enter or Return press it too, a screen reader's Press
// does what a click does, and the orange focus ring shows when the keyboard reached it. Its look
// is its `background` and `contentItem`, as for any control.
AbstractButton {
    id: control
    // the focus ring's corner and offset (outside by default; rows that span the window draw it inside)
    property alias focusRadius: ring.baseRadius
    property alias focusInset: ring.inset
    Accessible.onPressAction: if (control.enabled) control.clicked()
    Keys.onReturnPressed: event => { if (!event.isAutoRepeat && control.enabled) control.clicked() }
    Keys.onEnterPressed: event => { if (!event.isAutoRepeat && control.enabled) control.clicked() }
    FocusRing { id: ring; shown: control.visualFocus }
}
