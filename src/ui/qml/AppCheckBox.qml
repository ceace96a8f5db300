import QtQuick
import QtQuick.Controls

// A check box in the app's look, its label in the app's font and text colour.
CheckBox {
    id: control
    font.family: Theme.font
    font.pixelSize: 15
    indicator: AppCheckMark {
        control: control
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
    }
    contentItem: Label {
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        color: Theme.text
        verticalAlignment: Text.AlignVCenter
        opacity: control.enabled ? 1 : 0.45
    }
}
