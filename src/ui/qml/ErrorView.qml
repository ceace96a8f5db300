import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A load that failed: its message and "Reintentar", in the middle of the space it is given. The
// screen reader hears the message as it shows.
ColumnLayout {
    id: view
    property string message
    // The message text's name, for the screen's tests.
    property string messageObjectName
    readonly property alias retryButton: retryButton
    signal retry()
    spacing: 12

    AppIcon { Layout.alignment: Qt.AlignHCenter; icon: Theme.iconError; size: 48; color: Theme.error }
    Label {
        objectName: view.messageObjectName
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: view.message
        textFormat: Text.PlainText
        font.pixelSize: 15
        color: Theme.text
        Accessible.ignored: true
        Announcement { text: view.message }
    }
    PrimaryButton {
        id: retryButton
        objectName: "retryButton"
        Layout.alignment: Qt.AlignHCenter
        text: qsTr("Reintentar")
        onClicked: view.retry()
    }
}
