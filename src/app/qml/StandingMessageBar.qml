import QtQuick
import QtQuick.Controls
import Brindle
import Brindle.Ui

// The presenter's standing red bar: it stays for the rest of the run and takes its own room in
// the frame, so it covers no control.
Rectangle {
    id: bar
    required property MessagePresenter presenter
    objectName: "standingMessageBar"
    visible: presenter.standingText.length > 0
    radius: 8
    color: Theme.error
    implicitHeight: Math.max(48, label.implicitHeight + 24)
    Announcement { text: bar.presenter.standingText }

    Label {
        id: label
        objectName: "standingMessageBarText"
        anchors.fill: parent
        anchors.margins: 12
        verticalAlignment: Text.AlignVCenter
        text: bar.presenter.standingText
        textFormat: Text.PlainText
        color: "white"
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        font.pixelSize: 14
        Accessible.ignored: true
    }
}
