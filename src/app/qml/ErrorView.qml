import QtQuick
import QtQuick.Layouts

// A load that failed: its message and "Reintentar", in the middle of the space it is given.
ColumnLayout {
    id: view
    property string message
    // The message text's name, for the screen's tests.
    property string messageObjectName
    signal retry()
    spacing: 12

    AppIcon { Layout.alignment: Qt.AlignHCenter; icon: Theme.iconError; size: 48; color: Theme.error }
    Text {
        objectName: view.messageObjectName
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: view.message
        font.family: Theme.font
        font.pixelSize: 15
        color: Theme.text
    }
    PrimaryButton {
        objectName: "retryButton"
        Layout.alignment: Qt.AlignHCenter
        text: "Reintentar"
        onClicked: view.retry()
    }
}
