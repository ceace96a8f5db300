import QtQuick
import QtQuick.Controls
import Brindle.Ui

// A row or card of a list that is pressed: the list item a screen reader counts ("2 de 5"), which
// a plain button cannot be (a control gives its own role back whenever a reader starts). As
// AppPressable, it adds Enter and Return, a screen reader's Press and the focus ring; Tab reaches
// it. Its look is its `background` and `contentItem`.
ItemDelegate {
    id: control
    property alias focusRadius: ring.baseRadius
    property alias focusInset: ring.inset
    focusPolicy: Qt.StrongFocus
    padding: 0
    Accessible.onPressAction: if (control.enabled) control.clicked()
    Keys.onReturnPressed: event => { if (!event.isAutoRepeat && control.enabled) control.clicked() }
    Keys.onEnterPressed: event => { if (!event.isAutoRepeat && control.enabled) control.clicked() }
    FocusRing { id: ring; shown: control.visualFocus }
}
