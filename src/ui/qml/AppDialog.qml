import QtQuick
import QtQuick.Controls

// A modal dialog in the app's look, centred over the window: rounded white card, title on top.
// It takes the focus when it opens (each dialog then puts it on its first field), Escape closes
// it, and the focus goes back to the control that opened it.
Dialog {
    id: dialog
    parent: Overlay.overlay
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    anchors.centerIn: parent
    width: Math.min(340, (parent ? parent.width : 390) - 32)
    modal: true
    padding: 20
    topPadding: 12
    font.family: Theme.font
    background: Rectangle { radius: 16; color: "white" }
    header: Label {
        text: dialog.title
        textFormat: Text.PlainText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        leftPadding: 20
        rightPadding: 20
        topPadding: 20
        wrapMode: Text.Wrap
        font.pixelSize: 18
        font.weight: Font.DemiBold
        color: Theme.text
    }
    Overlay.modal: Rectangle { color: Theme.scrim }
    ReturnFocus { id: returnFocus; popup: dialog }
    // Before closing on an action that takes the opener away: the screen then picks where the focus goes.
    function releaseOpener() { returnFocus.release() }
}
