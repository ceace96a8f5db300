import QtQuick
import Brindle

// The attendance app's small logo: an orange gradient tile with a person-with-check icon.
Item {
    width: 34
    height: 34
    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 2
        radius: 10.2
        color: "#55FC5E2E" // soft orange shadow
    }
    Rectangle {
        anchors.fill: parent
        radius: 10.2
        gradient: Gradient {
            orientation: Gradient.Vertical
            GradientStop { position: 0; color: Theme.primary }
            GradientStop { position: 1; color: Theme.primaryDark }
        }
        AppIcon {
            anchors.centerIn: parent
            icon: Theme.iconPersonCheck
            size: 20
            color: "white"
        }
    }
}
