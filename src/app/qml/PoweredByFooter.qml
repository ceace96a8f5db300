import QtQuick
import QtQuick.Controls
import Brindle.Ui

// The footer under every screen.
Rectangle {
    objectName: "poweredByFooter"
    implicitHeight: 28
    color: "white"
    Label {
        anchors.centerIn: parent
        text: qsTr("Powered by Brindle")
        textFormat: Text.PlainText
        font.pixelSize: 11
        color: Theme.textMuted
    }
}
