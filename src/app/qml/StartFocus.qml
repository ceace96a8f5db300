import QtQuick
import QtQuick.Controls

// Where a person starts on a screen. The focus goes to `target` when the screen shows (a pushed
// page once it has settled, a screen loaded into the window at once), when the target changes
// while the focus still waits where this put it (a list that was loading), and whenever the focus
// has fallen on nothing: a control that hid itself or was disabled, a popup that closed, a page
// that went away. A control the person moved to keeps the focus.
Item {
    id: start
    // the screen's root: the item a StackView holds, or the screen loaded into the window
    required property Item screen
    // null while the screen has nothing to offer yet
    property Item target: null
    // where this last put the focus
    property Item placed: null
    readonly property bool shown: screen.visible
        && (screen.StackView.view === null || screen.StackView.status === StackView.Active)
    // a target that was hidden or disabled (busy) takes the focus once it is back
    readonly property bool targetReady: target !== null && target.visible && target.enabled
    visible: false

    function lost(item) {
        if (!item || !item.visible || !item.enabled || item === start.screen)
            return true
        // an open popup keeps its focus, on whatever item of it
        const overlay = start.screen.Overlay.overlay
        for (let p = item; p; p = p.parent) {
            if (p === overlay)
                return false
        }
        // the window, the stack, a loader: they hold it only between screens, or when what had it went away
        return !item.activeFocusOnTab
    }
    function place() {
        if (!start.shown || !start.targetReady)
            return
        const current = start.screen.Window.activeFocusItem
        if (current === start.target)
            return
        if (current === start.placed || start.lost(current)) {
            start.placed = start.target
            // as if tabbed to, so the starting control shows its focus mark
            start.target.forceActiveFocus(Qt.TabFocusReason)
        }
    }

    onShownChanged: Qt.callLater(start.place)
    onTargetChanged: Qt.callLater(start.place)
    onTargetReadyChanged: Qt.callLater(start.place)
    Component.onCompleted: Qt.callLater(start.place)
    Connections {
        target: start.screen.Window
        function onActiveFocusItemChanged() { Qt.callLater(start.place) }
    }
    // a focused control that hides itself keeps the focus, on nothing one can see
    Connections {
        target: start.screen.Window.activeFocusItem
        function onVisibleChanged() { Qt.callLater(start.place) }
    }
}
