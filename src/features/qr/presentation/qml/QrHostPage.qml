import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle.Qr
import Brindle.Ui

// The terminal of one check-in point: its rotating code, renewed every 10 seconds. Going back
// keeps the session running; "Detener" ends it.
Page {
    id: page
    required property QrHostController host
    objectName: "qrHostPage"
    padding: 0
    background: Rectangle { color: Theme.pageGrey }
    Accessible.role: Accessible.Pane
    Accessible.name: page.host.pointName
    Accessible.ignored: !visible

    // the code is there to be looked at; a person starts on back, not on stopping the session
    StartFocus { screen: page; target: header.backButton }

    Component.onCompleted: host.start()
    Component.onDestruction: host.close()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        PageHeader {
            id: header
            Layout.fillWidth: true
            title: page.host.pointName
            onBack: page.StackView.view.pop()
            AppToolButton {
                objectName: "stopButton"
                ToolTip.text: qsTr("Detener")
                ToolTip.visible: hovered
                contentItem: AppIcon { icon: Theme.iconStop; color: Theme.error }
                onClicked: {
                    page.host.stop()
                    page.StackView.view.pop()
                }
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                anchors.centerIn: parent
                Accessible.ignored: true
                visible: page.host.kind !== QrHostController.Active && page.host.kind !== QrHostController.Error
                running: visible
            }
            Label {
                objectName: "hostError"
                anchors.centerIn: parent
                Accessible.ignored: true
                Announcement { text: parent.text }
                width: parent.width - 48
                visible: page.host.kind === QrHostController.Error
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: page.host.message
                textFormat: Text.PlainText
                font.pixelSize: 15
                color: Theme.text
            }
            Column {
                objectName: "activeQr"
                anchors.centerIn: parent
                visible: page.host.kind === QrHostController.Active
                spacing: 0
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 240 + 40
                    height: 240 + 40
                    radius: 16
                    color: "white"
                    border.color: Theme.border
                    QrCodeItem {
                        objectName: "hostQrCode"
                        Accessible.role: Accessible.Graphic
                        Accessible.name: qsTr("Código QR de %1").arg(page.host.pointName)
                        x: 20
                        y: 20
                        width: 240
                        height: 240
                        quietMargin: 10
                        text: page.host.link
                    }
                }
                Item { width: 1; height: 24 }
                Label {
                    objectName: "renewalText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    text: qsTr("Se renueva en %1 s").arg(page.host.secondsLeft)
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    color: Theme.textMuted
                }
                Item { width: 1; height: 8 }
                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    text: qsTr("Pide a los trabajadores escanear este código")
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: Theme.textMuted
                }
            }
        }
    }
}
