import QtQuick
import QtTest
import Kevora

Item {
    id: stage
    width: 1400
    height: 900

    Component {
        id: tilesComponent
        HomeTiles {}
    }

    TestCase {
        name: "HomeTiles"
        when: windowShown

        readonly property var names: ["liveTvTile", "moviesTile", "seriesTile", "favoritesTile",
                                      "recentTile", "settingsTile"]

        function make(width, height) {
            const area = createTemporaryObject(tilesComponent, stage, { width: width, height: height });
            verify(area);
            return area;
        }

        function tiles(area) {
            return names.map(name => {
                const tile = findChild(area, name);
                verify(tile, name);
                return tile;
            });
        }

        function fuzzyRect(tile, expected, what) {
            fuzzyCompare(tile.x, expected.x, 0.01, what + " x");
            fuzzyCompare(tile.y, expected.y, 0.01, what + " y");
            fuzzyCompare(tile.width, expected.width, 0.01, what + " width");
            fuzzyCompare(tile.height, expected.height, 0.01, what + " height");
        }

        function test_layout_switches_between_700_and_701_data() {
            return [
                { tag: "700 is narrow", width: 700, wide: false },
                { tag: "701 is wide", width: 701, wide: true },
            ];
        }

        function test_layout_switches_between_700_and_701(data) {
            const area = make(data.width, 500);
            compare(area.wide, data.wide);
            const [live, movies] = tiles(area);
            // Wide: "MOVIES" sits to the right of "LIVE TV" on the same top edge and "LIVE TV"
            // spans the area; narrow: they share the first grid row at equal sizes.
            if (data.wide) {
                verify(live.height > movies.height);
                compare(area.interactive, false);
            } else {
                compare(live.height, movies.height);
                compare(live.width, movies.width);
                compare(area.interactive, true);
            }
        }

        function test_wide_layout_splits_5_to_7_and_3_to_2_with_gaps_of_18() {
            const area = make(1280, 560);
            const t = tiles(area);
            const left = 20, top = 0, innerWidth = 1240, innerHeight = 540, gap = 18;
            const leftWidth = (innerWidth - gap) * 5 / 12;
            const rightX = left + leftWidth + gap;
            const rightWidth = innerWidth - leftWidth - gap;
            const upper = (innerHeight - gap) * 3 / 5;
            const lower = innerHeight - upper - gap;
            const big = (rightWidth - gap) / 2;
            const small = (rightWidth - 2 * gap) / 3;

            fuzzyRect(t[0], Qt.rect(left, top, leftWidth, innerHeight), "LIVE TV");
            fuzzyRect(t[1], Qt.rect(rightX, top, big, upper), "MOVIES");
            fuzzyRect(t[2], Qt.rect(rightX + big + gap, top, big, upper), "SERIES");
            for (let i = 0; i < 3; ++i)
                fuzzyRect(t[3 + i], Qt.rect(rightX + i * (small + gap), top + upper + gap, small, lower),
                          names[3 + i]);
            // Shares of the row and of the right column.
            fuzzyCompare(t[0].width / (rightWidth), 5 / 7, 1e-6);
            fuzzyCompare(t[1].height / t[3].height, 3 / 2, 1e-6);
            compare(area.contentHeight, area.height);
        }

        function test_narrow_layout_is_a_scrolling_two_column_grid() {
            const area = make(600, 500);
            const t = tiles(area);
            const cellWidth = (600 - 2 * 20 - 16) / 2;
            const cellHeight = cellWidth / 1.25;
            for (let i = 0; i < 6; ++i) {
                const column = i % 2, row = Math.floor(i / 2);
                fuzzyRect(t[i], Qt.rect(20 + column * (cellWidth + 16), 20 + row * (cellHeight + 16),
                                        cellWidth, cellHeight), names[i]);
            }
            fuzzyCompare(area.contentHeight, 40 + 3 * cellHeight + 32, 0.01);
            verify(area.contentHeight > area.height);
            verify(area.interactive);
        }

        function test_tiles_report_their_destination_on_tap_and_key_data() {
            return [
                { tag: "LIVE TV", index: 0, destination: "live" },
                { tag: "MOVIES", index: 1, destination: "movies" },
                { tag: "SERIES", index: 2, destination: "series" },
                { tag: "FAVOURITES", index: 3, destination: "favorites" },
                { tag: "RECENT", index: 4, destination: "recent" },
                { tag: "SETTINGS", index: 5, destination: "settings" },
            ];
        }

        function test_tiles_report_their_destination_on_tap_and_key(data) {
            const area = make(1280, 560);
            const chosen = [];
            area.chosen.connect(destination => chosen.push(destination));
            const tile = tiles(area)[data.index];
            mouseClick(tile, 5, tile.height - 5);
            tile.forceActiveFocus();
            verify(tile.activeFocus);
            keyClick(Qt.Key_Space);
            keyClick(Qt.Key_Return);
            compare(chosen, [data.destination, data.destination, data.destination]);
        }

        function test_tab_visits_the_tiles_in_order() {
            const area = make(1280, 560);
            const t = tiles(area);
            t[0].forceActiveFocus();
            for (let i = 1; i < 6; ++i) {
                keyClick(Qt.Key_Tab);
                verify(t[i].activeFocus, names[i]);
            }
        }
    }
}
