import QtQuick
import QtQuick.Shapes

// The attendance app's small logo: a rounded tile filled with a diagonal orange gradient (top
// left to bottom right), a soft orange shadow, and the white person-with-check icon.
Item {
    id: mark
    width: 34
    height: 34
    readonly property real corner: 10.2

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 2
        radius: mark.corner
        color: Theme.primaryShadow // soft orange shadow
    }
    Shape {
        objectName: "brandMarkTile"
        anchors.fill: parent
        layer.enabled: true
        layer.samples: 4 // smooth corners
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: 0; y1: 0
                x2: mark.width; y2: mark.height
                GradientStop { position: 0; color: Theme.primary }
                GradientStop { position: 1; color: Theme.primaryDark }
            }
            startX: mark.corner; startY: 0
            PathLine { x: mark.width - mark.corner; y: 0 }
            PathArc { x: mark.width; y: mark.corner; radiusX: mark.corner; radiusY: mark.corner }
            PathLine { x: mark.width; y: mark.height - mark.corner }
            PathArc { x: mark.width - mark.corner; y: mark.height; radiusX: mark.corner; radiusY: mark.corner }
            PathLine { x: mark.corner; y: mark.height }
            PathArc { x: 0; y: mark.height - mark.corner; radiusX: mark.corner; radiusY: mark.corner }
            PathLine { x: 0; y: mark.corner }
            PathArc { x: mark.corner; y: 0; radiusX: mark.corner; radiusY: mark.corner }
        }
    }
    AppIcon {
        anchors.centerIn: parent
        icon: Theme.iconPersonCheck
        size: 20
        color: "white"
    }
}
