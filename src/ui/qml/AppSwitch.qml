import QtQuick
import QtQuick.Controls

// An on/off switch in the app's look: an orange track when on, a grey one (still solid, not
// faded) when off; only a disabled switch fades.
Switch {
    id: control
    opacity: enabled ? 1 : 0.45
    indicator: Rectangle {
        implicitWidth: 44
        implicitHeight: 24
        x: control.leftPadding + (control.availableWidth - width) / 2
        y: control.topPadding + (control.availableHeight - height) / 2
        radius: height / 2
        color: control.checked ? (control.down ? Theme.primaryDark : Theme.primary)
                               : (control.down ? Theme.textMuted : Theme.textFaint)
        Behavior on color { ColorAnimation { duration: 120 } }
        Rectangle {
            width: 18
            height: 18
            radius: 9
            y: 3
            x: control.checked ? parent.width - width - 3 : 3
            color: "white"
            Behavior on x { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
        }
        // a soft halo while the pointer is over it
        Rectangle {
            anchors.centerIn: parent
            width: parent.width + 8
            height: parent.height + 8
            radius: height / 2
            color: "transparent"
            border.width: 4
            border.color: control.checked ? Theme.primaryShadow : Theme.hoverShade
            visible: control.hovered && !control.down
        }
    }
    contentItem: null
}
