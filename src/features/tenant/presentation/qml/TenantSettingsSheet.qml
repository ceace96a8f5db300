import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle

// The sign-in screen's settings: change or clear the access ID.
Drawer {
    id: sheet
    required property TenantController tenant
    objectName: "tenantSettingsSheet"
    edge: Qt.BottomEdge
    width: parent ? parent.width : 390
    height: content.implicitHeight + 48
    modal: true

    onOpened: slugField.text = tenant.slug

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
        Text {
            text: "Configuración"
            font.family: Theme.font
            font.pixelSize: 18
            font.bold: true
            color: Theme.text
        }
        Text {
            text: "ID de acceso (tenant)"
            font.family: Theme.font
            font.pixelSize: 14
            color: Theme.text
        }
        AppTextField {
            id: slugField
            objectName: "settingsSlugField"
            Layout.fillWidth: true
            placeholderText: "ej. norbeck"
            EnterKey.type: Qt.EnterKeyDone
            onAccepted: sheet.tenant.saveSettings(text)
        }
        PrimaryButton {
            objectName: "saveSettingsButton"
            Layout.fillWidth: true
            text: "Guardar"
            busy: sheet.tenant.busy
            onClicked: sheet.tenant.saveSettings(slugField.text)
        }
    }
}
