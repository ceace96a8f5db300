pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Brindle.Attendance
import Brindle.Ui

// The site to scale, north up: its geofence, its check-in points and where the device was when
// the page opened, with its accuracy. A picture only, never a control: the banner says whether
// one is inside; the scene itself is worked out by the plan.
Rectangle {
    id: view
    required property SitePlan plan
    objectName: "sitePlan"
    radius: Theme.radius
    color: "white"
    border.color: Theme.border
    clip: true
    Accessible.role: Accessible.Graphic
    Accessible.name: view.plan.accessibleName

    Binding { target: view.plan; property: "viewWidth"; value: view.width }
    Binding { target: view.plan; property: "viewHeight"; value: view.height }

    component Circle: Shape {
        id: circle
        property point center
        property real radius
        property color stroke
        property color fill
        property real strokeWidth: 1.5
        anchors.fill: parent
        ShapePath {
            strokeColor: circle.stroke
            strokeWidth: circle.strokeWidth
            fillColor: circle.fill
            startX: circle.center.x + circle.radius
            startY: circle.center.y
            PathAngleArc {
                centerX: circle.center.x
                centerY: circle.center.y
                radiusX: circle.radius
                radiusY: circle.radius
                startAngle: 0
                sweepAngle: 360
            }
        }
    }

    Item {
        anchors.fill: parent
        Accessible.ignored: true
        // a smooth edge on every shape
        layer.enabled: true
        layer.samples: 4

        Circle {
            objectName: "planFenceCircle"
            visible: view.plan.fenceKind === SitePlan.CircleFence
            center: view.plan.fenceCenter
            radius: view.plan.fenceRadius
            stroke: Theme.success
            fill: Qt.rgba(stroke.r, stroke.g, stroke.b, 0.08)
            strokeWidth: 2
        }
        Shape {
            objectName: "planFencePolygon"
            visible: view.plan.fenceKind === SitePlan.PolygonFence
            anchors.fill: parent
            ShapePath {
                strokeColor: Theme.success
                strokeWidth: 2
                fillColor: Qt.rgba(strokeColor.r, strokeColor.g, strokeColor.b, 0.08)
                joinStyle: ShapePath.RoundJoin
                PathPolyline { path: view.plan.fenceRing }
            }
        }

        Repeater {
            model: view.plan.points
            delegate: Item {
                id: spot
                required property var modelData
                anchors.fill: parent
                Circle {
                    center: Qt.point(spot.modelData.x, spot.modelData.y)
                    radius: spot.modelData.radius
                    stroke: Theme.primaryText
                    fill: Qt.rgba(stroke.r, stroke.g, stroke.b, spot.modelData.selected ? 0.18 : 0.08)
                    strokeWidth: spot.modelData.selected ? 2.5 : 1
                }
                Rectangle {
                    x: spot.modelData.x - width / 2
                    y: spot.modelData.y - height / 2
                    width: 8
                    height: 8
                    radius: 4
                    color: Theme.primaryText
                }
                Label {
                    x: spot.modelData.x + 7
                    y: spot.modelData.y - height / 2
                    text: spot.modelData.name
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    font.weight: spot.modelData.selected ? Font.DemiBold : Font.Normal
                    color: Theme.text
                    style: Text.Outline
                    styleColor: "white"
                }
            }
        }

        Circle {
            objectName: "planAccuracy"
            visible: view.plan.hasPosition && view.plan.accuracyRadius > 0
            center: view.plan.position
            radius: view.plan.accuracyRadius
            stroke: Qt.rgba(Theme.accentBlue.r, Theme.accentBlue.g, Theme.accentBlue.b, 0.5)
            fill: Qt.rgba(Theme.accentBlue.r, Theme.accentBlue.g, Theme.accentBlue.b, 0.15)
            strokeWidth: 1
        }
        Rectangle {
            objectName: "planPosition"
            visible: view.plan.hasPosition
            x: view.plan.position.x - width / 2
            y: view.plan.position.y - height / 2
            width: 14
            height: 14
            radius: 7
            color: Theme.accentBlue
            border.color: "white"
            border.width: 2
        }
    }

    Label {
        objectName: "planPositionBeyond"
        visible: view.plan.positionBeyond
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.margins: 8
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        text: qsTr("Tu posición queda fuera del plano")
        textFormat: Text.PlainText
        font.pixelSize: 11
        color: Theme.textMuted
    }

    // north
    Label {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 8
        Accessible.ignored: true
        text: qsTr("N ↑")
        textFormat: Text.PlainText
        font.pixelSize: 11
        font.weight: Font.DemiBold
        color: Theme.textMuted
    }

    // scale bar, bottom left
    Item {
        objectName: "planScaleBar"
        x: 12
        y: view.height - 12 - height
        width: view.plan.scaleBarLength
        height: 22
        visible: width > 0
        Accessible.ignored: true
        Label {
            objectName: "planScaleLabel"
            anchors.left: parent.left
            anchors.top: parent.top
            text: view.plan.scaleBarLabel
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: Theme.textMuted
        }
        Shape {
            anchors.fill: parent
            ShapePath {
                strokeColor: Theme.text
                strokeWidth: 2
                fillColor: "transparent"
                startX: 1; startY: 14
                PathLine { x: 1; y: 21 }
                PathLine { x: view.plan.scaleBarLength - 1; y: 21 }
                PathLine { x: view.plan.scaleBarLength - 1; y: 14 }
            }
        }
    }
}
