import QtQuick
import Qt5Compat.GraphicalEffects as Effects
import Kevora

// Heavy white text whose glyphs are filled with the brand gradient, stretched over the text's
// own width: cyan at the first letter, magenta at the last.
Item {
    id: root

    property string text
    property real size: 24
    // The effect needs a hardware scene graph; the software one draws the glyphs plain white.
    readonly property bool gradientDrawn: GraphicsInfo.api !== GraphicsInfo.Software

    implicitWidth: glyphs.implicitWidth
    implicitHeight: glyphs.implicitHeight

    Text {
        id: glyphs
        anchors.fill: parent
        text: root.text
        color: "white"
        font.pixelSize: root.size
        font.weight: Font.Black
        visible: !root.gradientDrawn
    }

    Effects.LinearGradient {
        anchors.fill: glyphs
        visible: root.gradientDrawn && root.text.length > 0
        source: glyphs
        start: Qt.point(0, 0)
        end: Qt.point(width, 0)
        // The effect samples its gradient top to bottom and lays it along start → end itself.
        gradient: BrandGradient {
            orientation: Gradient.Vertical
        }
    }
}
