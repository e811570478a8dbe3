import QtQuick
import Kevora

// The dark diagonal gradient behind a screen. Children are drawn over it; the gradient covers
// exactly this item's area, so screens give it their whole body.
Item {
    DiagonalGradientPanel {
        anchors.fill: parent
        z: -1
        colors: KevoraTheme.backgroundStops
    }
}
