import QtQuick
import Kevora

// A plain tile in one line: a small icon, then its label, cut with an ellipsis when narrow.
TileSurface {
    id: tile

    property string iconGlyph
    property string label

    cornerRadius: 10

    background: Rectangle {
        radius: tile.cornerRadius
        color: KevoraTheme.smallTile
    }

    contentItem: Item {
        implicitWidth: line.implicitWidth
        implicitHeight: line.implicitHeight

        Row {
            id: line
            anchors.centerIn: parent
            spacing: 8

            MaterialIcon {
                id: icon
                anchors.verticalCenter: parent.verticalCenter
                glyph: tile.iconGlyph
                size: 26
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, line.parent.width - icon.width - line.spacing)
                text: tile.label
                color: "white"
                font.pixelSize: 15
                font.weight: Font.Bold
                font.letterSpacing: 0.8
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
    }
}
