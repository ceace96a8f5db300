import QtQuick
import Brindle
import Brindle.Ui

// The floating message bar of the app-wide presenter. The screen reader hears each of its messages
// as it shows (the bar itself is a button that dismisses it); from
// the keyboard the bar is reached by Tab and Enter, Space or Escape dismiss it, and its action
// is a button of its own.
Rectangle {
    id: bar
    required property MessagePresenter presenter
    objectName: "messageBar"
    visible: presenter.visible
    activeFocusOnTab: true
    // Press dismisses it
    Accessible.role: Accessible.Button
    Accessible.name: presenter.text
    Accessible.focusable: true
    Accessible.onPressAction: bar.presenter.dismiss()
    Keys.onReturnPressed: bar.presenter.dismiss()
    Keys.onEnterPressed: bar.presenter.dismiss()
    Keys.onSpacePressed: bar.presenter.dismiss()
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
            Qt.callLater(bar.regainFocus)
        else
            bar.held = null
    }
    function regainFocus() {
        if (bar.held !== null && bar.visible)
            bar.forceActiveFocus(Qt.OtherFocusReason)
        else
            bar.held = null
    }
    radius: 8
    color: Theme.barColour(presenter.tone)
    implicitHeight: Math.max(48, content.implicitHeight + 24)
    // Built only while a bar shows, so the first frame lays out none of it.
    Loader {
        id: content
        active: bar.visible
        anchors.fill: parent
        anchors.margins: 12
        sourceComponent: Row {
            spacing: 8
            Text {
                objectName: "messageBarText"
                Accessible.ignored: true
                Announcement { text: bar.presenter.text }
                width: parent.width - (action.visible ? action.width + 8 : 0)
                anchors.verticalCenter: parent.verticalCenter
                text: bar.presenter.text
                textFormat: Text.PlainText
                color: "white"
                wrapMode: Text.Wrap
                font.family: Theme.font
                font.pixelSize: bar.presenter.fontSize
            }
            Text {
                id: action
                objectName: "messageBarAction"
                visible: bar.presenter.actionText.length > 0
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: text
                Accessible.focusable: true
                Accessible.onPressAction: bar.presenter.triggerAction()
                Keys.onReturnPressed: bar.presenter.triggerAction()
                Keys.onEnterPressed: bar.presenter.triggerAction()
                Keys.onSpacePressed: bar.presenter.triggerAction()
                FocusRing { shown: action.activeFocus; baseRadius: 4 }
                anchors.verticalCenter: parent.verticalCenter
                text: bar.presenter.actionText
                textFormat: Text.PlainText
                color: Theme.barActionColour(bar.presenter.tone)
                font.family: Theme.font
                font.pixelSize: 13
                font.weight: Font.DemiBold
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -8
                    onClicked: bar.presenter.triggerAction()
                }
            }
        }
    }
    // A tap dismisses any bar, the persistent ones included (they only outlast their timer).
    MouseArea {
        objectName: "messageBarDismiss"
        anchors.fill: parent
        z: -1
        onClicked: bar.presenter.dismiss()
    }
    FocusRing { shown: bar.activeFocus; inset: 2; baseRadius: 6 }
}
