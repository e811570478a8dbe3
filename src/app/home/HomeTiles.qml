import QtQuick
import QtQuick.Controls
import Kevora

// The six home tiles, in their fixed order. Wider than 700: one row split 5 : 7, "LIVE TV" on
// the left at full height, the right side split 3 : 2 into two big tiles over three small ones,
// all 18 apart and stretching with the window. Otherwise: a scrolling grid of two columns, 16
// apart with a margin of 20, every cell 1.25 times as wide as it is high.
Flickable {
    id: area

    signal chosen(string destination)

    readonly property bool wide: width > 700

    readonly property real margin: 20
    readonly property real wideGap: 18
    readonly property real gridGap: 16
    readonly property real cellWidth: (width - 2 * margin - gridGap) / 2
    readonly property real cellHeight: cellWidth / 1.25

    // Where tile `index` goes, in content coordinates.
    function place(index) {
        return wide ? placeWide(index) : placeInGrid(index);
    }

    function placeWide(index) {
        const inner = Qt.rect(margin, 0, width - 2 * margin, height - margin);
        const leftWidth = (inner.width - wideGap) * 5 / 12;
        const rightX = inner.x + leftWidth + wideGap;
        const rightWidth = inner.x + inner.width - rightX;
        const upperHeight = (inner.height - wideGap) * 3 / 5;
        if (index === 0)
            return Qt.rect(inner.x, inner.y, leftWidth, inner.height);
        if (index <= 2) {
            const w = (rightWidth - wideGap) / 2;
            return Qt.rect(rightX + (index - 1) * (w + wideGap), inner.y, w, upperHeight);
        }
        const w = (rightWidth - 2 * wideGap) / 3;
        const lowerY = inner.y + upperHeight + wideGap;
        return Qt.rect(rightX + (index - 3) * (w + wideGap), lowerY, w,
                       inner.y + inner.height - lowerY);
    }

    function placeInGrid(index) {
        const column = index % 2;
        const row = Math.floor(index / 2);
        return Qt.rect(margin + column * (cellWidth + gridGap), margin + row * (cellHeight + gridGap),
                       cellWidth, cellHeight);
    }

    contentWidth: width
    contentHeight: wide ? height : 2 * margin + 3 * cellHeight + 2 * gridGap
    interactive: !wide
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    ScrollBar.vertical: ScrollBar {
        policy: area.wide ? ScrollBar.AlwaysOff : ScrollBar.AsNeeded
    }

    BigTile {
        readonly property rect cell: area.place(0)
        objectName: "liveTvTile"
        x: cell.x; y: cell.y; width: cell.width; height: cell.height
        label: "LIVE TV"
        iconGlyph: KevoraIcons.television
        colors: KevoraTheme.liveTvStops
        onClicked: area.chosen("live")
    }

    BigTile {
        readonly property rect cell: area.place(1)
        objectName: "moviesTile"
        x: cell.x; y: cell.y; width: cell.width; height: cell.height
        label: "MOVIES"
        iconGlyph: KevoraIcons.playCircleFilled
        colors: KevoraTheme.moviesStops
        onClicked: area.chosen("movies")
    }

    BigTile {
        readonly property rect cell: area.place(2)
        objectName: "seriesTile"
        x: cell.x; y: cell.y; width: cell.width; height: cell.height
        label: "SERIES"
        iconGlyph: KevoraIcons.filmClapper
        colors: KevoraTheme.seriesStops
        onClicked: area.chosen("series")
    }

    SmallTile {
        readonly property rect cell: area.place(3)
        objectName: "favoritesTile"
        x: cell.x; y: cell.y; width: cell.width; height: cell.height
        label: "FAVOURITES"
        iconGlyph: KevoraIcons.heartOutline
        onClicked: area.chosen("favorites")
    }

    SmallTile {
        readonly property rect cell: area.place(4)
        objectName: "recentTile"
        x: cell.x; y: cell.y; width: cell.width; height: cell.height
        label: "RECENT"
        iconGlyph: KevoraIcons.history
        onClicked: area.chosen("recent")
    }

    SmallTile {
        readonly property rect cell: area.place(5)
        objectName: "settingsTile"
        x: cell.x; y: cell.y; width: cell.width; height: cell.height
        label: "SETTINGS"
        iconGlyph: KevoraIcons.gear
        onClicked: area.chosen("settings")
    }
}
