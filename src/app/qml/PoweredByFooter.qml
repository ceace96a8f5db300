import QtQuick
import Brindle.Ui

// The footer under every screen.
Rectangle {
    objectName: "poweredByFooter"
    implicitHeight: 28
    color: "white"
    Text {
        anchors.centerIn: parent
        text: qsTr("Powered by Brindle")
        textFormat: Text.PlainText
        font.family: Theme.font
        font.pixelSize: 11
        color: Theme.textMuted
    }
}
