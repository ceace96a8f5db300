import QtQuick
import QtQuick.Controls
import Brindle

// Outlined text area of the theme that grows up to `maxLines` and then scrolls; a red error line
// below it when `errorText` is set.
Column {
    id: area
    property alias text: field.text
    property string placeholderText
    property int maxLines: 2
    property string errorText: ""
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
                placeholderTextColor: Theme.textFaint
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
                FontMetrics { id: fontMetrics; font: field.font }
            }
        }
    }
    Text {
        objectName: "fieldError"
        visible: area.errorText.length > 0
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
        text: area.errorText
        textFormat: Text.PlainText
        font.family: Theme.font
        font.pixelSize: 12
        color: Theme.error
    }
}
