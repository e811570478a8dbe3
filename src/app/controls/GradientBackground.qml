import QtQuick
import Kevora

// The dark diagonal gradient behind a screen. Children are drawn over it; the gradient covers
// exactly this item's area, so screens give it their whole body.
Item {
    id: background

    clip: true

    // A top-to-bottom gradient turned so that it runs from this item's top-left corner to its
    // bottom-right corner: exactly as long as that diagonal and wide enough to cover the item.
    // Drawn from vertex colours, it needs no texture, shape or shader of its own.
    Rectangle {
        readonly property real diagonal: Math.sqrt(background.width * background.width
                                                   + background.height * background.height)

        z: -1
        width: diagonal > 0 ? 2 * background.width * background.height / diagonal + 2 : 0
        height: diagonal
        x: (background.width - width) / 2
        y: (background.height - height) / 2
        rotation: -Math.atan2(background.width, background.height) * 180 / Math.PI
        gradient: Gradient {
            GradientStop { position: 0; color: KevoraTheme.backgroundStops[0] }
            GradientStop { position: 0.5; color: KevoraTheme.backgroundStops[1] }
            GradientStop { position: 1; color: KevoraTheme.backgroundStops[2] }
        }
    }
}
