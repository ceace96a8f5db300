import QtQuick
import QtQuick.Controls

// White screen with the app logo in its centre; nothing else.
Page {
    objectName: "splashScreen"
    padding: 0
    background: Rectangle { color: "white" }

    Image {
        objectName: "splashLogo"
        anchors.centerIn: parent
        source: "image://bundled/logo.png"
        width: 64
        height: 64
        sourceSize.width: 128
        sourceSize.height: 128
        fillMode: Image.PreserveAspectFit
        smooth: true
    }
}
