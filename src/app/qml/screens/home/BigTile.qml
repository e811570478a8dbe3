import QtQuick
import Qt5Compat.GraphicalEffects as Effects
import Kevora

// A section tile: a diagonal three-colour gradient, a soft shadow, a large icon over its label.
TileSurface {
    id: tile

    property var colors
    property string iconGlyph
    property string label

    cornerRadius: 14

    background: Item {
        Effects.DropShadow {
            anchors.fill: face
            source: face
            color: KevoraTheme.tileShadow
            verticalOffset: 6
            radius: 14
            samples: 29
            transparentBorder: true
        }

        DiagonalGradientPanel {
            id: face
            anchors.fill: parent
            radius: tile.cornerRadius
            colors: tile.colors
        }
    }

    contentItem: Item {
        implicitWidth: content.implicitWidth
        implicitHeight: content.implicitHeight

        Column {
            id: content
            anchors.centerIn: parent
            width: parent.width
            spacing: 8

            MaterialIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                glyph: tile.iconGlyph
                size: 64
            }

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: tile.label
                color: "white"
                font.pixelSize: 22
                font.weight: Font.ExtraBold
                font.letterSpacing: 1.2
                elide: Text.ElideRight
            }
        }
    }
}
