import QtQuick
import QtQuick.Controls
import Kevora

// The live channels of one category, of the whole section ("ALL") or of the user's live
// favorites, narrowed as the user types. A row plays its channel (recorded in the recent list
// first), opens its guide or toggles it as a favorite.
//
// Keys on the list: Up and Down move through the rows, Left and Right (and Tab, Shift+Tab)
// through a row's parts (the row, "EPG", "Favorite"), Enter acts on the part, Ctrl+E opens the
// guide and Ctrl+D toggles the favorite of the row, typing searches.
CatalogueScreen {
    id: screen
    objectName: "liveTvScreen"

    required property account account
    // A text, or undefined for "ALL" and "FAVOURITE".
    property var categoryId
    property bool favoritesOnly: false

    // Gives what opens from the list (the player, later issues' channel switching) the state of
    // the list: its current rows and the row played last.
    readonly property alias controller: channelsController

    function play(row) {
        channelsController.play(row);
    }

    function openGuide(row) {
        const channel = channelsController.channel(row);
        if (channel.valid)
            Routes.open(screen, "guide", { account: screen.account, channel: channel });
    }

    function toggleFavorite(row) {
        channelsController.toggleFavorite(row);
    }

    // Back from the player, the list stands on the channel watched last.
    function showPlayed() {
        const row = channelsController.playedRow;
        if (row < 0 || row >= channels.count)
            return;
        channels.currentIndex = row;
        channels.part = 0;
        channels.positionViewAtIndex(row, ListView.Contain);
    }

    onVisibleChanged: if (visible) showPlayed()

    LiveChannelsController {
        id: channelsController
        objectName: "liveChannelsController"
        account: screen.account
        categoryId: screen.categoryId
        favoritesOnly: screen.favoritesOnly
        shown: screen.shown

        onPlayerRequested: (title, url) => Routes.open(screen, "player", {
                                                           title: title,
                                                           url: url,
                                                           zap: channelsController.zap
                                                       })
        onPlayedRowChanged: screen.showPlayed()
        onNoticeRequested: text => Notices.show(text)
    }

    SearchField {
        id: search
        objectName: "searchField"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        hint: qsTr("Search for a channel...")
        list: channels
        onEdited: text => channelsController.source.model.query = text
    }

    StateView {
        anchors.top: search.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        focus: true
        request: channelsController.source
        empty: channelsController.source.model.count === 0
        emptyText: qsTr("No channels found")
        searchField: search
        list: channels

        ChannelList {
            id: channels
            objectName: "channelList"
            anchors.fill: parent
            focus: true
            model: channelsController.source.model
            onPlayRequested: row => screen.play(row)
            onGuideRequested: row => screen.openGuide(row)
            onFavoriteRequested: row => screen.toggleFavorite(row)
        }
    }
}
