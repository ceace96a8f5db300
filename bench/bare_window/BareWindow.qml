import QtQuick
import QtQuick.Controls

// The floor of a Qt Quick start: a window of the app's size with one text and one button.
Window {
    width: 390
    height: 844
    visible: true
    color: "white"

    Text {
        anchors.centerIn: parent
        text: "Hola"
    }

    Button {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 40
        text: "Continuar"
    }
}
