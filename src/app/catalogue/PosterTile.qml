import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import QtQuick.Window
import Kevora

// One tile of a poster grid: the poster area (rounded corners, dark ground, the poster scaled to
// cover it, the film icon where there is no poster), and 8 below it the name on at most two
// lines. The whole tile is one touch target; the grid keeps the keyboard focus, the tile shows it.
T.AbstractButton {
    id: tile

    property string name
    // The poster's address as the server gave it; empty when it gave none.
    property string poster
    // Whether the poster is fetched now: the grid holds it back while the tile is out of view.
    property bool fetchPoster: true
    // The keyboard's place in the grid.
    property bool current: false

    readonly property int cornerRadius: 16

    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    padding: 0

    Rectangle {
        id: posterArea
        objectName: "posterArea"
        width: tile.width
        height: Math.max(0, tile.height - 8 - caption.height)
        radius: tile.cornerRadius
        // A loaded poster covers the whole area, its corners rounded alike: the ground under it
        // would only cost drawing time.
        color: poster.loaded ? "transparent" : KevoraTheme.surface

        RemoteImage {
            id: poster
            objectName: "poster"
            anchors.fill: parent
            url: tile.poster
            fetch: tile.fetchPoster
            radius: tile.cornerRadius
            fillMode: Image.PreserveAspectCrop
            fallbackGlyph: KevoraIcons.filmClapper
            fallbackSize: 40
            fallbackColor: KevoraTheme.primary
        }

        Rectangle {
            anchors.fill: parent
            visible: tile.current
            radius: tile.cornerRadius
            color: "transparent"
            border.width: 2
            border.color: KevoraTheme.primary
        }
    }

    Text {
        id: caption
        objectName: "posterName"
        y: posterArea.height + 8
        width: tile.width
        text: tile.name
        color: "white"
        // Pixel sizes are whole numbers; a point size gives the half pixel.
        font.pointSize: 13.5 * 72 / (Screen.logicalPixelDensity > 0
                                     ? Screen.logicalPixelDensity * 25.4 : 96)
        font.weight: Font.DemiBold
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        maximumLineCount: 2
        elide: Text.ElideRight
    }

    Ripple {
        anchors.fill: parent
        // Its rounded clip costs drawing time in every frame it exists in the scene: it is there
        // only while the pointer is on the tile or presses it.
        visible: tile.hovered || tile.pressed
        clipRadius: tile.cornerRadius
        pressed: tile.pressed
        anchor: tile
        active: tile.down || tile.hovered
        color: tile.Material.rippleColor
    }
}
