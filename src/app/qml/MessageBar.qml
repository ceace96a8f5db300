pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Brindle
import Brindle.Ui

// The floating message bar of the app-wide presenter. The screen reader hears each of its messages
// as it shows (the bar itself is a button that dismisses it); from
// the keyboard the bar is reached by Tab and Enter, Space or Escape dismiss it, and its action
// is a button of its own.
AppPressable {
    id: bar
    required property MessagePresenter presenter
    objectName: "messageBar"
    visible: presenter.visible
    // reached by Tab; a tap dismisses it without taking the focus
    focusPolicy: Qt.TabFocus
    Accessible.name: presenter.text
    Accessible.focusable: true
    // A tap dismisses any bar, the persistent ones included (they only outlast their timer).
    onClicked: bar.presenter.dismiss()
    Keys.onEscapePressed: bar.presenter.dismiss()
    // Escape here dismisses the bar rather than leaving the page
    Keys.onShortcutOverride: event => { event.accepted = event.key === Qt.Key_Escape }
    // A bar the person has tabbed to keeps the focus when the presenter replaces its message
    // (it may hide the bar for that, or the new one has no action): the focus comes back to the
    // bar, whatever took it meanwhile. Dismissed for good, it leaves the focus where it went.
    property Item held: null
    readonly property Item focusNow: Window.activeFocusItem
    onFocusNowChanged: {
        if (bar.focusNow === bar || (bar.focusNow && bar.focusNow.objectName === "messageBarAction"))
            bar.held = bar.focusNow
        else if (bar.held !== null && (!bar.visible || !bar.held.visible)) // hidden under it, not moved
            // Qt 6.4's qmllint takes Qt.callLater for a QJSValue property; it is the method
            Qt.callLater(bar.regainFocus) // qmllint disable
        else
            bar.held = null
    }
    function regainFocus() {
        if (bar.held !== null && bar.visible)
            bar.forceActiveFocus(bar.InputKind.focusReason)
        else
            bar.held = null
    }
    focusInset: 2
    focusRadius: 6
    background: Rectangle {
        radius: 8
        color: Theme.barColour(bar.presenter.tone)
    }
    implicitHeight: Math.max(48, (content.count > 0 ? content.itemAt(0).implicitHeight : 0) + 24)
    // Built only while a bar shows, so the first frame lays out none of it. A repeater of one row,
    // as a loader cannot build a bound component in Qt 6.4.
    Repeater {
        id: content
        model: bar.visible ? 1 : 0
        // the row hides and leaves the window at once, as a loader's does, and with it the focus it held
        onItemRemoved: (index, item) => {
            item.visible = false
            item.parent = null
        }
        delegate: Row {
            anchors.fill: parent
            anchors.margins: 12
            spacing: 8
            Label {
                objectName: "messageBarText"
                Accessible.ignored: true
                Announcement { text: bar.presenter.text }
                width: parent.width - (action.visible ? action.width + 8 : 0)
                anchors.verticalCenter: parent.verticalCenter
                text: bar.presenter.text
                textFormat: Text.PlainText
                color: "white"
                wrapMode: Text.Wrap
                font.pixelSize: bar.presenter.fontSize
            }
            AppPressable {
                id: action
                objectName: "messageBarAction"
                visible: bar.presenter.actionText.length > 0
                focusPolicy: Qt.TabFocus
                Accessible.name: action.text
                Accessible.focusable: true
                focusRadius: 4
                anchors.verticalCenter: parent.verticalCenter
                text: bar.presenter.actionText
                onClicked: bar.presenter.triggerAction()
                // a finger's reach beyond the word
                containmentMask: reach
                Item { id: reach; anchors.fill: parent; anchors.margins: -8 }
                contentItem: Label {
                    text: action.text
                    textFormat: Text.PlainText
                    color: Theme.barActionColour(bar.presenter.tone)
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
            }
        }
    }
}
