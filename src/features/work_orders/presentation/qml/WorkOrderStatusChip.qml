import QtQuick
import QtQuick.Controls
import Brindle.Ui

// A pill with an order's status label in its tone's colours. Its pale fill can match the page, so
// an outline in the label's colour gives it its shape.
Rectangle {
    id: chip
    property string label
    property string tone
    implicitWidth: text.implicitWidth + 20
    implicitHeight: text.implicitHeight + 8
    radius: height / 2
    color: Theme.statusBackground(chip.tone)
    border.width: 1
    border.color: Theme.statusColour(chip.tone)
    Accessible.role: Accessible.StaticText
    Accessible.name: chip.label
    Label {
        id: text
        Accessible.ignored: true
        anchors.centerIn: parent
        text: chip.label
        textFormat: Text.PlainText
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: Theme.statusColour(chip.tone)
    }
}
