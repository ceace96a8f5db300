pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// A drop-down in the app's look: a white field with a rounded border; its options are named
// "{optionPrefix}{index}" so they can be found. From the keyboard: Space or Enter opens it, the
// arrows move, Enter picks, Escape closes; the border thickens when reached by Tab.
ComboBox {
    id: box
    property string optionPrefix: "option_"
    property string placeholder
    // the label shown above it, for the screen reader
    property string label
    // The chosen entry, or -1. The box falls on its first entry by itself when its list arrives;
    // what it shows follows the choice, not that.
    property int selection: -1
    currentIndex: selection
    // Qt 6.4's qmllint takes Qt.callLater for a QJSValue property; it is the method
    onCountChanged: Qt.callLater(() => { box.currentIndex = Qt.binding(() => box.selection) }) // qmllint disable
    // while the list is open, the option the arrows are on: the reader speaks the focused box's
    // new name as they move
    readonly property string spokenText: popup.visible && highlightedIndex >= 0 ? textAt(highlightedIndex) : displayText
    Accessible.name: label.length > 0 ? label + ": " + spokenText : spokenText
    // Enter on a closed box opens it; on release, or the release would close it again
    Keys.onReleased: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && !box.popup.visible) {
            box.popup.open()
            event.accepted = true
        } else {
            event.accepted = false
        }
    }
    implicitHeight: 48
    font.family: Theme.font
    font.pixelSize: 15
    displayText: selection < 0 || selection >= count ? placeholder : textAt(selection)
    // the choice in the app's text colour; the placeholder muted, as in the app's text fields
    contentItem: Label {
        // 16 from the border, as the text of the app's text fields
        leftPadding: Math.max(0, 16 - box.leftPadding)
        text: box.displayText
        textFormat: Text.PlainText
        font: box.font
        color: box.selection < 0 ? Theme.textMuted : Theme.text
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: Theme.radius
        color: "white"
        border.color: box.activeFocus || box.popup.visible ? Theme.primary : Theme.border
        border.width: box.visualFocus ? 2 : 1
    }
    // The list drops a little below the box, rounded and lifted by a soft shadow, and keeps clear
    // of the window's bottom edge.
    popup.y: box.height + 4
    popup.padding: 6
    popup.bottomMargin: 16
    // the style's height leaves the padding out, which would cut the last option
    popup.height: Math.min(popup.contentItem.implicitHeight + popup.topPadding + popup.bottomPadding,
                           box.Window.height - popup.topMargin - popup.bottomMargin)
    popup.background: Item {
        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 2
            anchors.bottomMargin: -4
            anchors.leftMargin: -1
            anchors.rightMargin: -1
            radius: Theme.radius + 2
            color: Theme.popupShadow
            opacity: 0.35
        }
        Rectangle {
            anchors.fill: parent
            radius: Theme.radius
            color: "white"
            border.color: Theme.border
        }
    }
    delegate: ItemDelegate {
        id: option
        required property int index
        required property string modelData
        objectName: box.optionPrefix + option.index
        // Tab reaches an option of the open list too; a click still leaves the focus on the box.
        // (The box makes its options unfocusable as it creates them.)
        focusPolicy: Qt.TabFocus
        onFocusPolicyChanged: if (option.focusPolicy !== Qt.TabFocus) option.focusPolicy = Qt.TabFocus
        width: ListView.view ? ListView.view.width : implicitWidth
        // a row a finger can hit
        implicitHeight: 44
        leftPadding: 10
        rightPadding: 10
        text: option.modelData
        font: box.font
        highlighted: box.highlightedIndex === option.index
        // the style's own label would draw an option's markup; the chosen one reads orange
        contentItem: Label {
            text: option.text
            textFormat: Text.PlainText
            font.family: option.font.family
            font.pixelSize: option.font.pixelSize
            font.weight: box.selection === option.index ? Font.DemiBold : Font.Normal
            color: box.selection === option.index ? Theme.primaryText : Theme.text
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 6
            color: option.down ? Theme.primaryPressed : option.highlighted || option.hovered ? Theme.pageGrey : "transparent"
        }
        Keys.onReturnPressed: event => { if (!event.isAutoRepeat) option.clicked() }
        Keys.onEnterPressed: event => { if (!event.isAutoRepeat) option.clicked() }
        FocusRing { shown: option.visualFocus; inset: 1; baseRadius: 0 }
    }
}
