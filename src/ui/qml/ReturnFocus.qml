import QtQuick
import QtQuick.Templates as T
import Brindle.Ui

// Hands the focus back, when its popup closes, to the control that had it when the popup opened
// (a closed popup leaves it on nothing), with its mark only when the keyboard moved the window
// last. A popup whose action takes that control away releases it first: the screen's starting
// focus then picks what stays.
QtObject {
    id: keeper
    required property T.Popup popup
    property Item opener: null

    function release() {
        // and the page's focus scope forgets it too, or the focus would go back to it as the popup closes
        if (keeper.opener)
            keeper.opener.focus = false
        keeper.opener = null
    }

    readonly property Connections watch: Connections {
        target: keeper.popup
        function onAboutToShow() {
            const host = keeper.popup.parent
            keeper.opener = host ? host.Window.activeFocusItem : null
        }
        function onClosed() {
            const item = keeper.opener
            keeper.opener = null
            if (item && item.visible && item.enabled)
                item.forceActiveFocus(item.InputKind.focusReason)
        }
    }
}
