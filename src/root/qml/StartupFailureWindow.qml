import QtQuick
import QtQuick.Controls
import Brindle.Ui

// Why the app cannot start, for someone who started it from the desktop menu: the reason can be
// selected and copied (it names what to install), and one button closes the window.
Window {
    id: root
    required property string reason

    readonly property int fixedWidth: 420
    width: fixedWidth
    height: content.implicitHeight + 48
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    x: Screen.virtualX + (Screen.width - width) / 2
    y: Screen.virtualY + (Screen.height - height) / 2
    title: "Brindle GO"
    color: "white"

    Column {
        id: content
        objectName: "startupFailureWindow"
        anchors.fill: parent
        anchors.margins: 24
        spacing: 16

        Row {
            spacing: 12
            Image {
                anchors.verticalCenter: parent.verticalCenter
                source: "image://bundled/logo.png"
                width: 40
                height: 40
                sourceSize.width: 80
                sourceSize.height: 80
                fillMode: Image.PreserveAspectFit
                Accessible.ignored: true
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Brindle GO no puede iniciar")
                textFormat: Text.PlainText
                Accessible.role: Accessible.Heading
                Accessible.name: text
                font.pixelSize: 18
                font.weight: Font.DemiBold
                color: Theme.text
            }
        }

        TextEdit {
            objectName: "startupFailureReason"
            width: parent.width
            text: root.reason
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            Accessible.role: Accessible.Notification
            Accessible.name: text
            font.family: Theme.font
            font.pixelSize: 14
            color: Theme.text
            selectionColor: Theme.primaryDisabled
        }

        PrimaryButton {
            id: closeButton
            objectName: "startupFailureClose"
            anchors.right: parent.right
            text: qsTr("Cerrar")
            focus: true
            onClicked: root.close()
        }
    }
}
