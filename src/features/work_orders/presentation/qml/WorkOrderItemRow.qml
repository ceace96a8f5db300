import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle.Ui

// One item of an order: installed or not, its quantity and notes, and "Instalar" while the order
// is in progress. Every row but the first has a line above it. The screen reader hears the row as
// one line; its "Instalar" says which item it installs.
Item {
    id: itemRow
    required property string itemId
    required property int index
    required property string description
    required property string subtitle
    required property bool installed
    required property bool canInstall
    signal installRequested(string itemId, string description)
    objectName: "itemRow_" + itemRow.itemId
    height: Math.max(60, itemText.implicitHeight + 20)
    readonly property alias installButton: installButton
    Accessible.role: Accessible.ListItem
    Accessible.name: itemRow.description + (itemRow.subtitle.length > 0 ? ", " + itemRow.subtitle : "")
                     + (itemRow.installed ? ", " + qsTr("Instalado") : "")

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 10
        spacing: 12
        AppIcon {
            icon: itemRow.installed ? Theme.iconCheckCircle : Theme.iconEmptyCircle
            color: itemRow.installed ? Theme.successBright : Theme.textFaint
            size: 24
        }
        ColumnLayout {
            id: itemText
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: itemRow.description
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 15
                color: Theme.text
            }
            Label {
                objectName: "itemSubtitle_" + itemRow.itemId
                Layout.fillWidth: true
                text: itemRow.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 13
                color: Theme.textMuted
            }
        }
        AppButton {
            id: installButton
            objectName: "installButton_" + itemRow.itemId
            visible: itemRow.canInstall
            Accessible.name: qsTr("Instalar %1").arg(itemRow.description)
            text: qsTr("Instalar")
            flat: true
            font.family: Theme.font
            font.weight: Font.DemiBold
            palette.buttonText: Theme.primaryText
            onClicked: itemRow.installRequested(itemRow.itemId, itemRow.description)
        }
        Label {
            objectName: "installedText_" + itemRow.itemId
            visible: itemRow.installed
            text: qsTr("Instalado")
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.weight: Font.Medium
            color: Theme.success
        }
    }
    Rectangle {
        visible: itemRow.index > 0
        width: parent.width
        height: 1
        color: Theme.border
    }
}
