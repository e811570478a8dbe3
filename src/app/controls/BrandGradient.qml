import QtQuick
import Kevora

// The brand gradient, left to right over whatever it fills.
Gradient {
    orientation: Gradient.Horizontal
    GradientStop { position: 0; color: KevoraTheme.brandStops[0] }
    GradientStop { position: 1 / 3; color: KevoraTheme.brandStops[1] }
    GradientStop { position: 2 / 3; color: KevoraTheme.brandStops[2] }
    GradientStop { position: 1; color: KevoraTheme.brandStops[3] }
}
