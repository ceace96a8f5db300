import QtQuick

// The screen reader's copy of a bar's or a banner's line, laid over it: it is spoken when the bar
// shows and each time the line says something new. Orca speaks a notification as it shows, but
// not one renamed while it is not on it, so a new line shows this copy anew: hidden and shown
// again at once, with no frame drawn between (nothing on screen changes).
Item {
    id: spoken
    property string text
    anchors.fill: parent
    Accessible.role: Accessible.Notification
    Accessible.name: spoken.text
    Accessible.onNameChanged: {
        if (spoken.visible && spoken.text.length > 0) {
            spoken.visible = false
            spoken.visible = true
        }
    }
}
