import QtQuick
import QtQuick.Controls
import Kevora

// A grid of poster tiles over a list model with the roles name and icon: 3 to 6 equal columns by
// the width it is given (more than 550, 800 and 1100 add one each), a margin of 16 around, 14
// between tiles, every tile 0.62 as wide as it is high. Tiles are made only as they scroll into
// view. "No items found" when the model has no rows. `tapped` gives the row of a tile tapped, or
// of the current tile when Enter is pressed; the arrow keys move through the grid.
FocusScope {
    id: control

    property alias model: grid.model
    // The grid itself, for the search field and the state view above it.
    readonly property alias view: grid

    readonly property int columns: width > 1100 ? 6 : width > 800 ? 5 : width > 550 ? 4 : 3
    readonly property real margin: 16
    readonly property real gap: 14
    readonly property real tileWidth: Math.max(0, (width - 2 * margin - (columns - 1) * gap)
                                                  / columns)
    readonly property real tileHeight: tileWidth / 0.62

    signal tapped(int row)

    GridView {
        id: grid
        objectName: "posterGridView"

        // Each cell is a tile and the gap after it; the last column's gap lies in the margin.
        x: control.margin
        width: cellWidth * control.columns + 1
        height: control.height
        cellWidth: control.tileWidth + control.gap
        cellHeight: control.tileHeight + control.gap
        topMargin: control.margin
        bottomMargin: control.margin - control.gap
        focus: true
        activeFocusOnTab: true
        clip: true
        keyNavigationEnabled: true
        boundsBehavior: Flickable.StopAtBounds
        // Tiles, and so poster requests, only for what is in view; a tile that leaves goes back
        // to a pool and comes again with the next entry.
        cacheBuffer: 0
        reuseItems: true
        ScrollBar.vertical: scrollBar

        Keys.onReturnPressed: control._open(currentIndex)
        Keys.onEnterPressed: control._open(currentIndex)

        delegate: PosterTile {
            objectName: "posterTile"
            required property int index
            required property var model
            // The tile itself, not only the gap after it, is in the viewport: its poster is
            // asked for from then on, and given up once it has scrolled out. While the grid is
            // skimmed (a whole screen or more a frame) no tile stays long enough for its poster:
            // none is asked for until a frame moves less.
            readonly property bool inView: y + height > grid.contentY
                                           && y < grid.contentY + grid.height

            name: model.name
            poster: model.icon
            fetchPoster: inView && !skim.skimming

            width: control.tileWidth
            height: control.tileHeight
            current: GridView.isCurrentItem && grid.activeFocus
            onClicked: {
                grid.currentIndex = index;
                grid.forceActiveFocus();
                control._open(index);
            }
        }
    }

    SkimWatch {
        id: skim
        view: grid
    }

    // At the edge of the whole control, outside the tiles' margin.
    ScrollBar {
        id: scrollBar
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }

    Text {
        objectName: "posterGridEmpty"
        anchors.centerIn: parent
        visible: grid.count === 0
        text: qsTr("No items found")
        color: KevoraTheme.mutedText
        font.pixelSize: 16
    }

    function _open(row) {
        if (row >= 0 && row < grid.count)
            control.tapped(row);
    }
}
