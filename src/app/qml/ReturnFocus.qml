import QtQuick
import QtQuick.Templates as T

// Hands the focus back, when its popup closes, to the control that had it when the popup opened
// (a closed popup leaves it on nothing); the focus mark comes back with it if it was showing.
QtObject {
    id: keeper
    required property T.Popup popup
    property Item opener: null
    property bool byKeyboard: false

    readonly property Connections watch: Connections {
        target: keeper.popup
        function onAboutToShow() {
            const host = keeper.popup.parent
            const item = host ? host.Window.activeFocusItem : null
            keeper.opener = item
            // controls say whether the focus came from the keyboard; a plain item's mark is its focus
            const visual = item !== null ? item["visualFocus"] : undefined
            keeper.byKeyboard = item !== null && (visual === undefined || visual)
        }
        function onClosed() {
            const item = keeper.opener
            keeper.opener = null
            if (item && item.visible && item.enabled)
                item.forceActiveFocus(keeper.byKeyboard ? Qt.TabFocusReason : Qt.OtherFocusReason)
        }
    }
}
