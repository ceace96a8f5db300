import QtQuick
import QtQuick.Controls

// Filled brand-orange button; shows a small white progress circle while busy. The label is drawn
// here by hand; `text` still names the button for the screen reader.
AppButton {
    id: control
    property bool busy: false
    property string glyph: "" // an icon before the label, drawn with the icon font
    enabled: !busy
    implicitHeight: 48
    font.family: Theme.font
    // White on the brand orange reaches only 3.1:1, which suffices for large bold text alone.
    font.pixelSize: 19
    font.weight: Font.Bold
    leftPadding: 24
    rightPadding: 24
    topPadding: 14
    bottomPadding: 14
    // the label is not part of the content item (a deferred item holds no ids): it sits centred on it
    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight
        BusyIndicator {
            anchors.centerIn: parent
            Accessible.ignored: true
            visible: control.busy
            running: control.busy
            width: 22
            height: 22
            palette.dark: "white"
        }
    }
    Row {
        id: label
        anchors.centerIn: control.contentItem
        visible: !control.busy
        spacing: 8
        AppIcon {
            visible: control.glyph.length > 0
            anchors.verticalCenter: parent.verticalCenter
            icon: control.glyph
            size: 20
            color: "white"
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            textFormat: Text.PlainText
            font: control.font
            color: "white"
        }
    }
    background: Rectangle {
        radius: Theme.radius
        color: control.enabled || control.busy ? (control.down ? Theme.primaryDark : Theme.primary) : Theme.primaryDisabled
    }
}
