pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtMultimedia
import Brindle.Ui
import Brindle.Scanner

// Reads one QR code and closes itself with its text (null when left with the back control).
// Without a camera it says so and still reads a code from an image file or the clipboard.
Page {
    id: page
    signal finished(var text)
    property bool done: false
    objectName: "qrScannerPage"
    padding: 0
    background: Rectangle { color: "black" }
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Escanear QR")
    Accessible.ignored: !visible

    // the camera reads by itself; a person starts on reading from an image
    property Item firstWay: null
    StartFocus { screen: page; target: page.firstWay }

    function close(text) {
        if (page.done)
            return
        page.done = true
        page.finished(text)
        page.StackView.view.pop()
    }

    QrScanReader {
        id: reader
        // Qt 6.4's qmllint cannot load the type of the scanner's videoSink
        videoSink: preview.videoSink // qmllint disable
        onDetected: text => page.close(text)
    }

    CaptureSession {
        camera: Camera {
            id: camera
            active: reader.cameraAvailable
            torchMode: Camera.TorchOff
        }
        videoOutput: preview
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        PageHeader {
            Layout.fillWidth: true
            title: qsTr("Escanear QR")
            onBack: page.close(null)
            AppToolButton {
                objectName: "torchButton"
                visible: reader.cameraAvailable && camera.isTorchModeSupported(Camera.TorchOn)
                ToolTip.text: qsTr("Linterna")
                ToolTip.visible: hovered
                contentItem: AppIcon { icon: Theme.iconFlash }
                onClicked: camera.torchMode = camera.torchMode === Camera.TorchOn ? Camera.TorchOff : Camera.TorchOn
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            VideoOutput {
                id: preview
                anchors.fill: parent
                fillMode: VideoOutput.PreserveAspectCrop
            }

            Rectangle {
                objectName: "aimingFrame"
                anchors.centerIn: parent
                width: 240
                height: 240
                radius: 16
                color: "transparent"
                border.color: "white"
                border.width: 3
            }

            Label {
                objectName: "noCameraText"
                visible: !reader.cameraAvailable
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: parent.top
                anchors.topMargin: 32
                width: parent.width - 48
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTr("No se encontró una cámara en este equipo. Puedes leer el código desde una imagen o desde el portapapeles.")
                textFormat: Text.PlainText
                font.pixelSize: 14
                color: "white"
            }

            ColumnLayout {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 48
                width: parent.width - 48
                spacing: 10
                RowLayout {
                    Layout.alignment: Qt.AlignHCenter
                    spacing: 8
                    Repeater {
                        // the two ways that need no camera
                        model: [
                            { name: "readImageButton", glyph: Theme.iconImage, label: qsTr("Desde imagen") },
                            { name: "readClipboardButton", glyph: Theme.iconPaste, label: qsTr("Del portapapeles") }
                        ]
                        onItemAdded: (index, item) => { if (index === 0) page.firstWay = item }
                        AppButton {
                            id: way
                            required property var modelData
                            objectName: modelData.name
                            implicitHeight: 40
                            Accessible.name: way.modelData.label
                            focusRadius: 20
                            onClicked: {
                                if (modelData.name === "readImageButton")
                                    fileDialog.open()
                                else
                                    readProblem.text = reader.readClipboard()
                            }
                            // the label is not part of the content item (a deferred item holds no ids): it sits centred on it
                            contentItem: Item { implicitWidth: wayRow.implicitWidth + 24 }
                            Row {
                                id: wayRow
                                anchors.centerIn: way.contentItem
                                spacing: 6
                                AppIcon { icon: way.modelData.glyph; color: "white"; size: 18; anchors.verticalCenter: parent.verticalCenter }
                                Label {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: way.modelData.label
                                    textFormat: Text.PlainText
                                    font.pixelSize: 14
                                    color: "white"
                                }
                            }
                            background: Rectangle {
                                radius: 20
                                color: way.down ? Theme.pressedOnDark : "transparent"
                                border.color: "white"
                            }
                        }
                    }
                }
                Label {
                    textFormat: Text.PlainText
                    id: readProblem
                    objectName: "readProblemText"
                    Layout.fillWidth: true
                    visible: text.length > 0
                    Accessible.ignored: true
                    Announcement { text: parent.text }
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    color: Theme.errorBorder
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    text: qsTr("Apunta al código QR del supervisor")
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    color: "white"
                }
            }
        }
    }

    FilePickerDialog {
        id: fileDialog
        objectName: "imagePicker"
        title: qsTr("Elige una imagen con el código QR")
        folder: reader.pictureFolder
        nameFilters: ["*.png", "*.jpg", "*.jpeg", "*.bmp"]
        onPicked: file => { readProblem.text = reader.readImageFile(file) }
    }
}
