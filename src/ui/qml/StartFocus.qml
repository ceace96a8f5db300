import QtQuick
import QtQuick.Controls
import Brindle.Ui

// Where a person starts on a screen. The focus goes to `target` when the screen shows (a pushed
// page once it has settled, a screen loaded into the window at once), when the target changes
// while the focus still waits where this put it (a list that was loading), and whenever the focus
// has fallen on nothing: a control that hid itself or was disabled, a popup that closed, a page
// that went away. A control the person moved to keeps the focus. A screen shown again, once the
// page pushed over it went back, gives the focus back to the control that had it there.
// The focus arrives as if tabbed to, with its mark, only when the keyboard moved the window last.
Item {
    id: start
    // the screen's root: the item a StackView holds, or the screen loaded into the window
    required property Item screen
    // null while the screen has nothing to offer yet
    property Item target: null
    // where this last put the focus
    property Item placed: null
    // the control on this screen that had the focus last: the one to come back to
    property Item recent: null
    property bool returning: false
    // what the window's stack holds for this screen: the screen, or the loader it was loaded into
    readonly property Item stacked: {
        for (let p = start.screen; p; p = p.parent) {
            if (p.StackView.view)
                return p
        }
        return null
    }
    readonly property bool shown: screen.visible
        && (start.stacked === null || start.stacked.StackView.status === StackView.Active)
    // a target that was hidden or disabled (busy) takes the focus once it is back
    readonly property bool targetReady: target !== null && target.visible && target.enabled
    visible: false

    function usable(item) {
        return item !== null && item.visible && item.enabled
    }
    function within(item, root) {
        for (let p = item; p; p = p.parent) {
            if (p === root)
                return true
        }
        return false
    }
    function lost(item) {
        if (!start.usable(item) || item === start.screen)
            return true
        // an open popup keeps its focus, on whatever item of it
        if (start.within(item, start.screen.Overlay.overlay))
            return false
        // a page going away may still hold it while this one settles
        const view = start.stacked ? start.stacked.StackView.view : null
        if (view && start.within(item, view) && !start.within(item, start.stacked))
            return true
        // the window, the stack, a loader: they hold it only between screens, or when what had it went away
        return !item.activeFocusOnTab
    }
    function place() {
        if (!start.shown)
            return
        const current = start.screen.Window.activeFocusItem
        const reason = start.InputKind.focusReason
        if (start.returning) {
            start.returning = false
            const back = start.recent
            if (start.usable(back) && start.within(back, start.screen) && start.lost(current)) {
                // where the person was: it stays there, the target moving or not
                start.placed = null
                back.forceActiveFocus(reason)
                return
            }
        }
        if (!start.targetReady) {
            // Nothing to offer yet (busy): the screen holds the focus meanwhile, or a control that
            // was disabled with it would take it back once enabled, even while hidden. A screen
            // that is a focus scope (a Page) would give it back to that control: it forgets it.
            if (start.recent !== null && !start.usable(start.recent))
                start.recent.focus = false
            const now = start.screen.Window.activeFocusItem
            if (now !== start.screen && start.lost(now))
                start.screen.forceActiveFocus(Qt.OtherFocusReason)
            return
        }
        if (current === start.target)
            return
        if (current === start.placed || start.lost(current)) {
            start.placed = start.target
            start.target.forceActiveFocus(reason)
        }
    }

    onShownChanged: {
        if (!start.shown) {
            start.returning = true
            // A screen that is a focus scope (a Page) forgets the control it held: shown again, the
            // stack would give the focus straight back to it, with no reason (no mark); this does,
            // with the reason of the key or click that came back.
            if (start.recent !== null)
                start.recent.focus = false
        }
        // Qt 6.4's qmllint takes Qt.callLater for a QJSValue property; it is the method
        Qt.callLater(start.place) // qmllint disable
    }
    // Qt 6.4's qmllint takes Qt.callLater for a QJSValue property; it is the method
    onTargetChanged: Qt.callLater(start.place) // qmllint disable
    // Qt 6.4's qmllint takes Qt.callLater for a QJSValue property; it is the method
    onTargetReadyChanged: Qt.callLater(start.place) // qmllint disable
    // Qt 6.4's qmllint takes Qt.callLater for a QJSValue property; it is the method
    Component.onCompleted: Qt.callLater(start.place) // qmllint disable
    Connections {
        target: start.screen.Window
        function onActiveFocusItemChanged() {
            const item = start.screen.Window.activeFocusItem
            if (start.shown && item !== null && item !== start.screen && item.activeFocusOnTab
                    && start.within(item, start.screen))
                start.recent = item
            // Qt 6.4's qmllint takes Qt.callLater for a QJSValue property; it is the method
            Qt.callLater(start.place) // qmllint disable
        }
    }
    // a focused control that hides itself keeps the focus, on nothing one can see
    Connections {
        target: start.screen.Window.activeFocusItem
        // Qt 6.4's qmllint takes Qt.callLater for a QJSValue property; it is the method
        function onVisibleChanged() { Qt.callLater(start.place) } // qmllint disable
    }
}
