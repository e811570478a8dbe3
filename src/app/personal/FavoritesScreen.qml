import QtQuick
import QtQuick.Controls
import Kevora

// Every favorite, channels, movies and series together, oldest first. A row opens its item: a
// series its details, a channel or movie the player once the start is recorded. The heart at
// the end removes it, and the list loads again.
CatalogueScreen {
    id: screen
    objectName: "favoritesScreen"

    required property account account

    title: qsTr("Favorites")

    FavoritesListSource {
        id: source
        objectName: "favoritesSource"
        account: screen.account
        shown: screen.shown
        onSeriesChosen: series => Routes.open(screen, "seriesDetails",
                                              { account: screen.account, series: series })
        onPlayRequested: (title, url, resumeKey) => Routes.open(screen, "player", {
            title: title, url: url, account: screen.account, resumeKey: resumeKey })
    }

    StateView {
        anchors.fill: parent
        focus: true
        request: source
        list: favorites
        empty: source.model.count === 0
        // A list that cannot be read looks like no list at all.
        emptyText: qsTr("No favorites yet.\nTap the heart on any channel, movie, or series to add it here.")
        failureText: emptyText
        failureColor: KevoraTheme.mutedText

        ListView {
            id: favorites
            objectName: "favoritesList"
            anchors.fill: parent
            focus: true
            activeFocusOnTab: true
            clip: true
            model: source.model
            keyNavigationEnabled: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Keys.onReturnPressed: source.open(currentIndex)
            Keys.onEnterPressed: source.open(currentIndex)
            Keys.onDeletePressed: source.remove(currentIndex)

            delegate: ListEntryRow {
                id: entry

                required property int index
                required property string name
                required property string type

                width: ListView.view.width
                glyph: KevoraIcons.heartFilled
                glyphColor: "#E93FD8"
                text: name
                subtitle: type
                current: ListView.isCurrentItem && favorites.activeFocus
                onClicked: {
                    favorites.currentIndex = index;
                    favorites.forceActiveFocus();
                    source.open(index);
                }

                ToolButton {
                    objectName: "removeButton"
                    focusPolicy: Qt.NoFocus
                    Accessible.name: qsTr("Remove from favorites")
                    ToolTip.text: qsTr("Remove from favorites")
                    ToolTip.visible: hovered
                    ToolTip.delay: 500
                    contentItem: MaterialIcon {
                        glyph: KevoraIcons.heartOutline
                        color: Qt.rgba(1, 1, 1, 0.8)
                    }
                    onClicked: {
                        favorites.currentIndex = entry.index;
                        source.remove(entry.index);
                    }
                }
            }
        }
    }
}
