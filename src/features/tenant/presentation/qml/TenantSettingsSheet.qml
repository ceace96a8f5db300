import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle.Tenant
import Brindle.Ui

// The sign-in screen's settings: change or clear the access ID. It opens with the focus on the
// field; Escape closes it and the focus goes back to the settings button.
Drawer {
    id: sheet
    required property TenantController tenant
    objectName: "tenantSettingsSheet"
    edge: Qt.BottomEdge
    // Placed against the window, not the page: the page starts below the update strip, and a
    // drawer laid out from the page's top would run off the bottom of the window.
    parent: Overlay.overlay
    width: parent ? parent.width : 390
    height: Math.min(content.implicitHeight + 48, parent ? parent.height : 844)
    // the screen reader's name of the sheet
    readonly property string title: qsTr("Configuración")
    modal: true
    focus: true // Escape closes it (a drawer's own close policy), which needs the focus

    onOpened: {
        slugField.text = tenant.slug
        slugField.forceActiveFocus()
    }
    ReturnFocus { popup: sheet }

    Connections {
        target: sheet.tenant
        function onSettingsClosed() { sheet.close() }
    }

    background: Rectangle {
        color: "white"
        radius: 16
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 24
        spacing: 12
        Label {
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: qsTr("Configuración")
            textFormat: Text.PlainText
            font.pixelSize: 18
            font.bold: true
            color: Theme.text
        }
        Label {
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: qsTr("ID de acceso (tenant)")
            textFormat: Text.PlainText
            font.pixelSize: 14
            color: Theme.text
        }
        AppTextField {
            id: slugField
            objectName: "settingsSlugField"
            Layout.fillWidth: true
            placeholderText: qsTr("ej. norbeck")
            Accessible.name: qsTr("ID de acceso (tenant)")
            maximumLength: sheet.tenant.accessIdMaxLength
            EnterKey.type: Qt.EnterKeyDone
            onAccepted: sheet.tenant.saveSettings(text)
        }
        PrimaryButton {
            objectName: "saveSettingsButton"
            Layout.fillWidth: true
            text: qsTr("Guardar")
            busy: sheet.tenant.busy
            onClicked: sheet.tenant.saveSettings(slugField.text)
        }
    }
}
