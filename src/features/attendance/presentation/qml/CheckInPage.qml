pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle.Attendance
import Brindle.Ui
import Brindle.Qr
import Brindle.Sites

// Check-in and check-out at one site.
Page {
    id: page
    required property CheckInController controller
    objectName: "checkInPage"
    padding: 0
    background: Rectangle { color: Theme.pageGrey }
    Accessible.role: Accessible.Pane
    Accessible.name: page.controller.siteName
    Accessible.ignored: !visible

    // a person starts on CHECK-IN (CHECK-OUT once on site); while the panel loads, on back
    StartFocus {
        screen: page
        // while a check-in or check-out runs, nothing: a second Enter must not go back mid-request
        target: page.controller.busy ? null
              : page.controller.panel !== CheckInController.CheckInPanel ? header.backButton
              : checkInButton.visible ? checkInButton : outButton
    }

    Component.onCompleted: controller.start()
    Component.onDestruction: controller.close()

    function scanQr() {
        if (page.StackView.status !== StackView.Active)
            return // the scanner is already on its way
        const scanner = page.StackView.view.push(scannerPage)
        scanner.finished.connect(text => page.controller.submitScan(text))
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        PageHeader {
            id: header
            Layout.fillWidth: true
            title: page.controller.siteName
            onBack: page.StackView.view.pop()
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                anchors.centerIn: parent
                Accessible.ignored: true
                visible: page.controller.panel === CheckInController.Spinner
                running: visible
            }
            Label {
                objectName: "checkInError"
                anchors.centerIn: parent
                Accessible.ignored: true
                Announcement { text: parent.text }
                width: parent.width - 48
                visible: page.controller.panel === CheckInController.ErrorPanel
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: page.controller.errorText
                textFormat: Text.PlainText
                font.pixelSize: 15
                color: Theme.text
            }

            ColumnLayout {
                objectName: "checkInPanel"
                visible: page.controller.panel === CheckInController.CheckInPanel
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 16
                spacing: 12

                // status card
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 96
                    radius: Theme.radius
                    color: "white"
                    border.color: Theme.border
                    RowLayout {
                        anchors.fill: parent
                        anchors.margins: 16
                        spacing: 14
                        AppIcon {
                            icon: page.controller.hasRecord ? Theme.iconCheckCircle : Theme.iconEmptyCircle
                            color: page.controller.hasRecord ? Theme.success : Theme.textFaint
                            size: 40
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                objectName: "statusTitle"
                                Layout.fillWidth: true
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                                text: page.controller.hasRecord ? qsTr("En sitio") : qsTr("Sin check-in")
                                textFormat: Text.PlainText
                                font.pixelSize: 18
                                font.weight: Font.DemiBold
                                color: Theme.text
                            }
                            Label {
                                objectName: "statusSince"
                                Layout.fillWidth: true
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                                visible: page.controller.hasRecord
                                text: page.controller.sinceText
                                textFormat: Text.PlainText
                                font.pixelSize: 14
                                color: Theme.textMuted
                            }
                        }
                    }
                }

                // geofence banner
                Rectangle {
                    id: banner
                    objectName: "geofenceBanner"
                    visible: !page.controller.hasRecord && page.controller.bannerKind !== CheckInController.NoBanner
                    Announcement { text: page.controller.bannerText }
                    Layout.fillWidth: true
                    implicitHeight: bannerRow.implicitHeight + 20
                    radius: 8
                    readonly property color tone: page.controller.bannerKind === CheckInController.InsideBanner ? Theme.success
                                                  : page.controller.bannerKind === CheckInController.OutsideBanner ? Theme.error : Theme.textMuted
                    color: Qt.rgba(tone.r, tone.g, tone.b, 0.1)
                    border.color: Qt.rgba(tone.r, tone.g, tone.b, 0.4)
                    RowLayout {
                        id: bannerRow
                        anchors.fill: parent
                        anchors.margins: 10
                        spacing: 8
                        AppIcon {
                            icon: page.controller.bannerKind === CheckInController.InsideBanner ? Theme.iconCheckCircle
                                  : page.controller.bannerKind === CheckInController.OutsideBanner ? Theme.iconWarning : Theme.iconLocation
                            color: banner.tone
                            size: 20
                        }
                        Label {
                            objectName: "geofenceBannerText"
                            Layout.fillWidth: true
                            wrapMode: Text.Wrap
                            text: page.controller.bannerText
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            color: banner.tone
                        }
                    }
                }

                // the site to scale: a fixed height, so the buttons below stay on screen
                SitePlanView {
                    plan: page.controller.plan
                    visible: page.controller.plan.shown
                    Layout.fillWidth: true
                    Layout.preferredHeight: 200
                }

                // check-in point selector
                ColumnLayout {
                    visible: !page.controller.hasRecord
                    Layout.fillWidth: true
                    spacing: 4
                    ProgressBar {
                        Layout.fillWidth: true
                        visible: page.controller.picker.pointsKind === SitePointPicker.PointsProgress
                        indeterminate: true
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "pointsText"
                        Layout.fillWidth: true
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        visible: page.controller.picker.pointsKind === SitePointPicker.PointsEmpty || page.controller.picker.pointsKind === SitePointPicker.PointsError
                        wrapMode: Text.Wrap
                        text: page.controller.picker.pointsKind === SitePointPicker.PointsEmpty ? qsTr("No hay puntos de control en este sitio")
                                                                      : page.controller.picker.pointsError
                        font.pixelSize: 13
                        color: Theme.textMuted
                    }
                    Label {
                        visible: page.controller.picker.pointsKind === SitePointPicker.PointsList
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        text: qsTr("Punto de control")
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: Theme.textMuted
                    }
                    AppComboBox {
                        id: pointBox
                        objectName: "pointSelector"
                        Layout.fillWidth: true
                        label: qsTr("Punto de control")
                        placeholder: qsTr("Punto de control")
                        optionPrefix: "pointOption_"
                        visible: page.controller.picker.pointsKind === SitePointPicker.PointsList
                        model: page.controller.picker.pointNames
                        selection: page.controller.picker.selectedPoint
                        onActivated: index => page.controller.picker.selectPoint(index)
                    }
                }

                PrimaryButton {
                    id: checkInButton
                    objectName: "checkInButton"
                    visible: !page.controller.hasRecord
                    Layout.fillWidth: true
                    glyph: Theme.iconLocation
                    text: qsTr("CHECK-IN")
                    busy: page.controller.busy
                    onClicked: page.controller.checkIn()
                }
                AppButton {
                    id: qrButton
                    objectName: "qrCheckInButton"
                    visible: !page.controller.hasRecord
                    enabled: !page.controller.busy
                    Layout.fillWidth: true
                    implicitHeight: 48
                    Accessible.name: qsTr("Check-in con QR")
                    onClicked: page.scanQr()
                    contentItem: Item {
                        Row {
                            spacing: 8
                            anchors.centerIn: parent
                            AppIcon { icon: Theme.iconQrScanner; color: Theme.primary; size: 20; anchors.verticalCenter: parent.verticalCenter }
                            Label {
                                anchors.verticalCenter: parent.verticalCenter
                                text: qsTr("Check-in con QR")
                                textFormat: Text.PlainText
                                font.pixelSize: 15
                                font.weight: Font.DemiBold
                                color: Theme.primaryText
                            }
                        }
                    }
                    background: Rectangle {
                        radius: Theme.radius
                        color: qrButton.down ? Theme.primaryPressed : "white"
                        border.color: Theme.primary
                        border.width: 1.5
                    }
                }
                AppButton {
                    id: outButton
                    objectName: "checkOutButton"
                    visible: page.controller.hasRecord
                    enabled: !page.controller.busy
                    Layout.fillWidth: true
                    implicitHeight: 48
                    Accessible.name: qsTr("CHECK-OUT")
                    onClicked: page.controller.checkOut()
                    contentItem: Item {
                        Row {
                            spacing: 8
                            anchors.centerIn: parent
                            AppIcon { icon: Theme.iconLeave; color: "white"; size: 20; anchors.verticalCenter: parent.verticalCenter }
                            Label {
                                anchors.verticalCenter: parent.verticalCenter
                                text: qsTr("CHECK-OUT")
                                textFormat: Text.PlainText
                                font.pixelSize: 15
                                font.weight: Font.DemiBold
                                color: "white"
                            }
                        }
                    }
                    background: Rectangle {
                        radius: Theme.radius
                        color: outButton.down ? Theme.danger : Theme.error
                    }
                }
            }
        }
    }

    Component {
        id: scannerPage
        QrScannerPage {}
    }
}
