import QtQuick
import Kevora

// A section tile: a diagonal three-colour gradient, a soft shadow, a large icon over its label.
TileSurface {
    id: tile

    property var colors
    property string iconGlyph
    property string label

    cornerRadius: 14

    background: Item {
        // The shadow of a rounded rectangle, worked out from its shape: the look of blurring a
        // copy of the panel, without the copy and the blur passes held in memory for every tile.
        SoftShadow {
            anchors.fill: face
            anchors.topMargin: 6
            anchors.bottomMargin: -6
            color: KevoraTheme.tileShadow
            glowRadius: 14
            cornerRadius: tile.cornerRadius + glowRadius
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
