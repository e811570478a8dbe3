import QtQuick
import QtQuick.Shapes

// A panel with rounded corners filled with three evenly spaced colours, running from its
// top-left corner to its bottom-right corner.
Shape {
    id: panel

    property real radius: 0
    property var colors: ["black", "black", "black"]

    readonly property real r: Math.min(radius, width / 2, height / 2)

    // The geometry renderer draws rounded edges smoothly only when multisampled.
    layer.enabled: radius > 0 && GraphicsInfo.api !== GraphicsInfo.Software
    layer.samples: 4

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
