import QtQuick
import QtQuick.Shapes
import Qt5Compat.GraphicalEffects as Effects

// A panel with rounded corners filled with three evenly spaced colours, running from its
// top-left corner to its bottom-right corner.
Item {
    id: panel

    property real radius: 0
    property var colors: ["black", "black", "black"]

    readonly property real r: Math.min(radius, width / 2, height / 2)
    // Rounded corners come smooth from a rectangle used as a mask: one texture of the panel's
    // size. Drawing the shape itself smoothly needs a multisampled layer, five times that size.
    // The software scene graph draws no effects: there the shape is drawn, corners unsmoothed.
    readonly property bool masked: r > 0 && GraphicsInfo.api !== GraphicsInfo.Software

    Effects.LinearGradient {
        anchors.fill: parent
        visible: panel.masked
        start: Qt.point(0, 0)
        end: Qt.point(panel.width, panel.height)
        source: panel.masked ? mask : null
        gradient: Gradient {
            GradientStop { position: 0; color: panel.colors[0] }
            GradientStop { position: 0.5; color: panel.colors[1] }
            GradientStop { position: 1; color: panel.colors[2] }
        }
    }

    Rectangle {
        id: mask
        anchors.fill: parent
        visible: false
        radius: panel.r
        antialiasing: true
    }

    Shape {
        anchors.fill: parent
        visible: !panel.masked

        ShapePath {
            strokeColor: "transparent"
            strokeWidth: 0
            fillGradient: LinearGradient {
                x1: 0
                y1: 0
                x2: panel.width
                y2: panel.height
                GradientStop { position: 0; color: panel.colors[0] }
                GradientStop { position: 0.5; color: panel.colors[1] }
                GradientStop { position: 1; color: panel.colors[2] }
            }

            startX: panel.r
            startY: 0
            PathLine { x: panel.width - panel.r; y: 0 }
            PathArc { x: panel.width; y: panel.r; radiusX: panel.r; radiusY: panel.r }
            PathLine { x: panel.width; y: panel.height - panel.r }
            PathArc { x: panel.width - panel.r; y: panel.height; radiusX: panel.r; radiusY: panel.r }
            PathLine { x: panel.r; y: panel.height }
            PathArc { x: 0; y: panel.height - panel.r; radiusX: panel.r; radiusY: panel.r }
            PathLine { x: 0; y: panel.r }
            PathArc { x: panel.r; y: 0; radiusX: panel.r; radiusY: panel.r }
        }
    }
}
