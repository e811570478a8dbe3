import QtQuick
import Kevora

// Heavy white text whose glyphs are filled with the brand gradient, stretched over the text's
// own width: cyan at the first letter, magenta at the last.
Item {
    id: root

    property string text
    property real size: 24

    implicitWidth: glyphs.implicitWidth
    implicitHeight: glyphs.implicitHeight

    // The text as laid out: its size and font. Its glyphs are painted in the gradient below.
    Text {
        id: glyphs
        anchors.fill: parent
        visible: false
        text: root.text
        color: "white"
        font.pixelSize: root.size
        font.weight: Font.Black
    }

    GradientTextPainter {
        anchors.fill: glyphs
        visible: root.text.length > 0
        text: glyphs.text
        font: glyphs.font
        colors: KevoraTheme.brandStops
    }
}
