import QtQuick
import QtQuick.Controls

// Outlined text area of the theme that grows up to `maxLines` and then scrolls; a red error line
// below it when `errorText` is set.
Column {
    id: area
    property alias text: field.text
    property string placeholderText
    property int maxLines: 2
    property string errorText: ""
    // The longest text it takes (-1: any). A TextArea has no maximumLength of its own: a key that
    // would go beyond it is refused before it reaches the text, and what a paste or an input
    // method puts beyond it is cut back, as a TextField does.
    property int maximumLength: -1
    readonly property alias field: field
    spacing: 4

    function focusField() { field.forceActiveFocus() }

    Rectangle {
        width: area.width
        height: Math.min(field.implicitHeight, field.lineHeight * area.maxLines + field.topPadding + field.bottomPadding)
        radius: Theme.radius
        color: "white"
        border.color: area.errorText.length > 0 ? Theme.error : (field.activeFocus ? Theme.primary : Theme.border)
        border.width: field.activeFocus ? 2 : 1
        ScrollView {
            anchors.fill: parent
            clip: true
            TextArea {
                id: field
                objectName: area.objectName + "Input"
                readonly property real lineHeight: fontMetrics.lineSpacing
                wrapMode: TextEdit.Wrap
                placeholderText: area.placeholderText
                placeholderTextColor: Theme.textMuted
                font.family: Theme.font
                font.pixelSize: 15
                color: Theme.text
                leftPadding: 16
                rightPadding: 16
                topPadding: 12
                bottomPadding: 12
                background: null
                Accessible.name: area.placeholderText
                // Tab leaves the notes as it leaves any field; a tab character has no use here
                Keys.onTabPressed: field.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                Keys.onBacktabPressed: field.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                Keys.onPressed: event => {
                    if (area.maximumLength < 0 || (event.modifiers & Qt.ControlModifier))
                        return
                    const newLine = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                    const printable = event.text.length > 0 && event.text.charCodeAt(0) >= 32 && event.text.charCodeAt(0) !== 127
                    const kept = field.length - (field.selectionEnd - field.selectionStart)
                    if ((newLine || printable) && kept + Math.max(1, event.text.length) > area.maximumLength)
                        event.accepted = true
                }
                onTextChanged: {
                    const excess = field.length - area.maximumLength
                    if (area.maximumLength < 0 || excess <= 0)
                        return
                    // what was just put in ends at the cursor
                    const end = field.cursorPosition >= excess ? field.cursorPosition : field.length
                    field.remove(end - excess, end)
                }
                FontMetrics { id: fontMetrics; font: field.font }
            }
        }
    }
    Label {
        objectName: "fieldError"
        visible: area.errorText.length > 0
        Accessible.ignored: true
        Announcement { text: parent.text }
        text: area.errorText
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: Theme.error
    }
}
