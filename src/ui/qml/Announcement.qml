import QtQuick

// The screen reader's copy of a bar's or a banner's line, laid over it: it is spoken when the bar
// shows and each time the line says something new, once per line. Orca speaks a notification as
// it shows, but not one renamed while it is not on it, so a new line shows this copy anew: hidden,
// renamed and shown again at once, with no frame drawn between (nothing on screen changes). The
// name is set before the copy shows (the reader reads the name it has as the copy shows), and a
// copy without a line is never shown.
Item {
    id: spoken
    property string text
    // the line the reader was given
    property string said
    anchors.fill: parent
    visible: false
    Accessible.role: Accessible.Notification
    Accessible.name: spoken.said

    function speak() {
        if (spoken.text === spoken.said && spoken.visible)
            return
        spoken.visible = false
        spoken.said = spoken.text
        spoken.visible = spoken.said.length > 0
    }
    onTextChanged: speak()
    // once its holder has placed it: made and then placed, it would show twice
    // Qt 6.4's qmllint takes Qt.callLater for a QJSValue property; it is the method
    Component.onCompleted: Qt.callLater(speak) // qmllint disable
}
