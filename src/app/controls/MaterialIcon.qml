import QtQuick
import Kevora

// One glyph of the icon font, `size` logical pixels square.
Text {
    property string glyph
    property real size: 24

    text: glyph
    color: "white"
    font.family: KevoraIcons.family
    font.pixelSize: size
    width: size
    height: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
