import QtQuick
import QtQuick.Shapes

// An indeterminate circular progress spinner: an arc that grows, shrinks and turns.
Item {
    id: spinner

    property color color: "white"
    property real strokeWidth: 2.5
    property bool running: visible

    implicitWidth: 22
    implicitHeight: 22

    Shape {
        id: ring
        anchors.fill: parent
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.samples: 4

        property real sweep: 40

        ShapePath {
            strokeColor: spinner.color
            strokeWidth: spinner.strokeWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: ring.width / 2
                centerY: ring.height / 2
                radiusX: (ring.width - spinner.strokeWidth) / 2
                radiusY: (ring.height - spinner.strokeWidth) / 2
                startAngle: -90
                sweepAngle: ring.sweep
            }
        }

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1100
            loops: Animation.Infinite
            running: spinner.running
        }

        SequentialAnimation on sweep {
            loops: Animation.Infinite
            running: spinner.running
            NumberAnimation { from: 40; to: 280; duration: 700; easing.type: Easing.InOutCubic }
            NumberAnimation { from: 280; to: 40; duration: 700; easing.type: Easing.InOutCubic }
        }
    }
}
