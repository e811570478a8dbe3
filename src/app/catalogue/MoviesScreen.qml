import QtQuick
import QtQuick.Controls
import Kevora

// The movies of one category, of the whole section or of the user's favorites, as a poster grid
// narrowed as the user types. A poster opens the movie's details sheet, from which the movie is
// played (recorded in the recent list first) or toggled as a favorite. What a sheet action does
// once its write is done happens only while this screen is still open.
CatalogueScreen {
    id: screen
    objectName: "moviesScreen"

    required property account account
    // A text, or undefined for ALL and FAVOURITE.
    property var categoryId
    property bool favoritesOnly: false

    property MovieDetailsSheet _sheet: null

    function _details(row) {
        const item = source.model.item(row);
        if (!item.valid)
            return;
        // Each poster opens a sheet of its own, gone once closed.
        _sheet = sheetComponent.createObject(screen, { item: item });
        _sheet.open();
    }

    // After an action: the sheet goes at once, so that its fading shade takes no tap meant for
    // what comes next.
    function _closeSheet() {
        if (!_sheet)
            return;
        _sheet.exit = null;
        _sheet.close();
    }

    StreamListSource {
        id: source
        objectName: "movieSource"
        account: screen.account
        kind: SectionKind.Movies
        categoryId: screen.categoryId
        favoritesOnly: screen.favoritesOnly
    }

    CatalogueActions {
        id: actions
        objectName: "movieActions"
        account: screen.account
        screenOpen: screen.shown
        onPlayerReady: (title, url, resumeKey) => {
            screen._closeSheet();
            Routes.open(screen, "player", {
                title: title, url: url, account: screen.account, resumeKey: resumeKey });
        }
        onFavoriteToggled: (added, sentence) => {
            screen._closeSheet();
            Notices.show(sentence);
        }
    }

    Component {
        id: sheetComponent
        MovieDetailsSheet {
            id: sheet
            onPlayRequested: actions.play(sheet.item)
            onFavoriteRequested: actions.toggleFavorite(sheet.item)
            onClosed: {
                if (screen._sheet === sheet)
                    screen._sheet = null;
                sheet.destroy();
                if (screen.StackView.status === StackView.Active)
                    grid.view.forceActiveFocus();
            }
        }
    }

    SearchField {
        id: search
        objectName: "searchField"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        hint: qsTr("Search for a movie...")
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
            onTapped: row => screen._details(row)
        }
    }
}
