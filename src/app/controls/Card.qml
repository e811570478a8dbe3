import QtQuick
import Kevora

// A flat card: the surface colour, rounded corners, no outline and no shadow.
Rectangle {
    color: KevoraTheme.surface
    radius: KevoraTheme.cardRadius
}
