import QtQuick
import Brindle.Ui

// Where the keyboard is: a 2 px orange outline around its parent, drawn only while `shown` (a
// control's visualFocus, a plain item's activeFocus) and the keyboard moved the window last: a
// person using mouse or touch sees no mark. It sits a little outside the parent by default, so
// it reads on an orange button too; rows that span the window draw it inside.
Rectangle {
    property bool shown: false
    property real inset: -4 // negative: outside the parent
    property real baseRadius: Theme.radius // the parent's own corner
    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: inset
    radius: baseRadius > 0 ? Math.max(0, baseRadius - inset) : 0
    color: "transparent"
    border.width: 2
    border.color: Theme.focusMark
    visible: shown && InputKind.keyboard
    z: 100
    Accessible.ignored: true
}
