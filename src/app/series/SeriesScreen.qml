import QtQuick
import QtQuick.Controls
import Kevora

// The series of one category, of the whole section or of the user's favorites, as a poster
// grid narrowed as the user types. A poster opens the series' details.
CatalogueScreen {
    id: screen
    objectName: "seriesScreen"

    required property account account
    // A text, or undefined for ALL and FAVOURITE.
    property var categoryId
    property bool favoritesOnly: false

    function _open(row) {
        const series = source.model.item(row);
        if (series.valid)
            Routes.open(screen, "seriesDetails", { account: screen.account, series: series });
    }

    StreamListSource {
        id: source
        objectName: "seriesSource"
        account: screen.account
        kind: SectionKind.Series
        categoryId: screen.categoryId
        favoritesOnly: screen.favoritesOnly
    }

    SearchField {
        id: search
        objectName: "searchField"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        hint: qsTr("Search for a series...")
        list: grid.view
        onEdited: text => source.model.query = text
    }

    StateView {
        anchors.top: search.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        focus: true
        request: source
        searchField: search
        list: grid.view

        PosterGrid {
            id: grid
            objectName: "posterGrid"
            anchors.fill: parent
            focus: true
            model: source.model
            onTapped: row => screen._open(row)
        }
    }
}
