import QtQuick
import QtQuick.Controls
import Kevora

// The categories of one section: "ALL" and "FAVOURITE", then the server's categories in its
// order, narrowed as the user types. One column, two when wider than 620; rows 66 high, 14 apart,
// columns 22 apart. An entry opens the section's list screen through the route table.
CatalogueScreen {
    id: screen
    objectName: "categoriesScreen"

    required property account account
    // A SectionKind.
    required property int kind

    title: source.title
    centerTitle: true

    function _open(row) {
        const entry = source.model.entry(row);
        if (entry.title === undefined)
            return;
        entry.account = screen.account;
        Routes.open(screen, source.listRoute, entry);
    }

    CategoryListSource {
        id: source
        objectName: "categorySource"
        account: screen.account
        kind: screen.kind
    }

    SearchField {
        id: search
        objectName: "searchField"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        hint: qsTr("Search categories...")
        list: grid
        onEdited: text => source.model.query = text
    }

    StateView {
        anchors.top: search.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        focus: true
        request: source
        empty: source.model.count === 0
        emptyText: qsTr("No categories found")
        searchField: search
        list: grid

        GridView {
            id: grid
            objectName: "categoryGrid"

            readonly property int columns: screen.width > 620 ? 2 : 1
            readonly property real margin: 16
            readonly property real columnGap: 22
            readonly property real rowHeight: 66
            readonly property real rowGap: 14
            readonly property real rowWidth: (width - 2 * margin - (columns - 1) * columnGap)
                                             / columns

            anchors.fill: parent
            focus: true
            activeFocusOnTab: true
            clip: true
            model: source.model
            // The cells split the width evenly; each row sits in its cell where the margins
            // and gaps put it.
            cellWidth: width / columns
            cellHeight: rowHeight + rowGap
            topMargin: 8
            bottomMargin: margin
            keyNavigationEnabled: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Keys.onReturnPressed: screen._open(currentIndex)
            Keys.onEnterPressed: screen._open(currentIndex)

            delegate: Item {
                id: cell

                required property int index
                required property var model

                readonly property int column: index % grid.columns

                width: grid.cellWidth
                height: grid.cellHeight

                CategoryRow {
                    x: grid.margin + cell.column * (grid.rowWidth + grid.columnGap - grid.cellWidth)
                    width: grid.rowWidth
                    height: grid.rowHeight
                    label: cell.model.label
                    favoritesOnly: cell.model.favoritesOnly
                    current: cell.GridView.isCurrentItem && grid.activeFocus
                    onClicked: {
                        grid.currentIndex = cell.index;
                        grid.forceActiveFocus();
                        screen._open(cell.index);
                    }
                }
            }
        }
    }
}
