pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle.Qr
import Brindle.Ui
import Brindle.Sites

// Choose a site and one of its check-in points, prove you stand at it, and turn this device into
// its rotating-QR terminal.
Page {
    id: page
    required property QrHostSetupController setup
    readonly property SitePointPicker picker: setup.picker
    objectName: "qrHostSetupPage"
    padding: 0
    background: Rectangle { color: Theme.pageGrey }
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Modo QR Host")
    Accessible.ignored: !visible

    // a person starts on choosing the site; while the sites load, on back
    StartFocus { screen: page; target: siteDropdown.visible ? siteDropdown : header.backButton }

    Component.onCompleted: setup.start()
    Component.onDestruction: setup.close()

    Connections {
        target: page.setup
        function onHostOpened(controller) {
            page.StackView.view.push(hostPage, { host: controller })
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        PageHeader {
            id: header
            Layout.fillWidth: true
            title: qsTr("Modo QR Host")
            onBack: page.StackView.view.pop()
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 24
            spacing: 16

            // the site
            ProgressBar {
                Layout.fillWidth: true
                visible: page.picker.sitesKind === SitePointPicker.SitesProgress
                indeterminate: true
            }
            Label {
                objectName: "sitesError"
                Layout.fillWidth: true
                visible: page.picker.sitesKind === SitePointPicker.SitesError
                Accessible.ignored: true
                Announcement { text: parent.text }
                text: page.picker.sitesError
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 14
                color: Theme.error
            }
            ColumnLayout {
                Layout.fillWidth: true
                visible: page.picker.sitesKind === SitePointPicker.SitesList
                spacing: 4
                Label { textFormat: Text.PlainText; text: qsTr("Sitio"); font.pixelSize: 13; color: Theme.textMuted; Accessible.role: Accessible.StaticText; Accessible.name: text }
                AppComboBox {
                    id: siteDropdown
                    objectName: "siteDropdown"
                    label: qsTr("Sitio")
                    Layout.fillWidth: true
                    model: page.picker.siteNames
                    selection: page.picker.selectedSite
                    placeholder: qsTr("Elige un sitio")
                    optionPrefix: "siteOption_"
                    onActivated: index => page.picker.selectSite(index)
                }
            }

            // the point, once a site is chosen
            ProgressBar {
                Layout.fillWidth: true
                visible: page.picker.pointsKind === SitePointPicker.PointsProgress
                indeterminate: true
            }
            Label {
                objectName: "pointsEmpty"
                Layout.fillWidth: true
                visible: page.picker.pointsKind === SitePointPicker.PointsEmpty
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                text: qsTr("No hay puntos de control en este sitio")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 14
                color: Theme.textMuted
            }
            Label {
                objectName: "pointsError"
                Layout.fillWidth: true
                visible: page.picker.pointsKind === SitePointPicker.PointsError
                Accessible.ignored: true
                Announcement { text: parent.text }
                text: page.picker.pointsError
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 14
                color: Theme.error
            }
            ColumnLayout {
                Layout.fillWidth: true
                visible: page.picker.pointsKind === SitePointPicker.PointsList
                spacing: 4
                Label { textFormat: Text.PlainText; text: qsTr("Punto de control"); font.pixelSize: 13; color: Theme.textMuted; Accessible.role: Accessible.StaticText; Accessible.name: text }
                AppComboBox {
                    objectName: "pointDropdown"
                    label: qsTr("Punto de control")
                    Layout.fillWidth: true
                    model: page.picker.pointNames
                    selection: page.picker.selectedPoint
                    placeholder: qsTr("Elige un punto")
                    optionPrefix: "pointOption_"
                    onActivated: index => page.picker.selectPoint(index)
                }
            }

            Item { Layout.fillHeight: true }

            PrimaryButton {
                objectName: "activateButton"
                Layout.fillWidth: true
                enabled: page.picker.selectedPoint >= 0 && !page.setup.validating
                glyph: page.setup.validating ? "" : Theme.iconQrCode
                text: page.setup.validating ? qsTr("Validando ubicación...") : qsTr("Activar QR Host")
                onClicked: page.setup.activate()
                BusyIndicator {
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    width: 22
                    height: 22
                    Accessible.ignored: true
                    visible: page.setup.validating
                    running: visible
                    palette.dark: "white"
                }
            }
        }
    }

    Component {
        id: hostPage
        QrHostPage {}
    }
}
