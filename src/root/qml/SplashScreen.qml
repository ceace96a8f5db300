import QtQuick

// White screen with the app logo in its centre; nothing else.
Rectangle {
    objectName: "splashScreen"
    color: "white"

    Image {
        objectName: "splashLogo"
        anchors.centerIn: parent
        source: "image://bundled/logo.png"
        width: 64
        height: 64
        sourceSize: Qt.size(128, 128)
        fillMode: Image.PreserveAspectFit
        smooth: true
    }
}
