pragma Singleton
import QtQuick

// The one route table: every screen a screen can open, by name, and the properties each takes. A
// screen opens the next with open(screen, name, properties), or puts the next in its own place
// with replace(screen, name, properties); no screen names another screen's file. A route whose
// screen is not built yet (an empty address) opens nothing.
//
//   signIn         (none)
//   home           account
//   categories     account, kind (a SectionKind)
//   liveChannels   account, categoryId (text, or undefined for ALL and FAVOURITE), title,
//   movies         favoritesOnly
//   series
//   guide          account, channel (a streamItem)
//   seriesDetails  account, series (a streamItem)
//   favorites     account
//   recent         (none)
//   player         title, url
QtObject {
    // Writable so that a test can stand a recording screen in for one route.
    property var screens: ({
        signIn: Qt.resolvedUrl("../account/LoginScreen.qml"),
        home: Qt.resolvedUrl("../home/HomeScreen.qml"),
        categories: Qt.resolvedUrl("../catalogue/CategoriesScreen.qml"),
        liveChannels: Qt.resolvedUrl("../live/LiveTvScreen.qml"),
        guide: Qt.resolvedUrl("../guide/EpgScreen.qml"),
        movies: Qt.resolvedUrl("../catalogue/MoviesScreen.qml"),
        series: Qt.resolvedUrl("../series/SeriesScreen.qml"),
        seriesDetails: Qt.resolvedUrl("../series/SeriesDetailsScreen.qml"),
        favorites: Qt.resolvedUrl("../personal/FavoritesScreen.qml"),
        recent: Qt.resolvedUrl("../personal/RecentScreen.qml"),
        player: Qt.resolvedUrl("../player/PlayerScreen.qml")
    })

    // Routes whose screen comes in and goes without a transition. The player's first picture
    // would otherwise wait behind the frames of the slide, which keep the renderer busy.
    readonly property var immediate: ({ player: true })

    // The stack operations, made at the first navigation: they need the controls library, which
    // the table itself must not import (every document of the app module loads the table).
    property QtObject _stackOperations: null

    // Whether the route leads to a screen yet.
    function has(name) {
        const address = screens[name];
        return address !== undefined && address.toString().length > 0;
    }

    // Pushes the route's screen with `properties` on top of `from` in its navigation stack;
    // gives the new screen, or null when the route leads nowhere yet.
    function open(from, name, properties) {
        if (!has(name))
            return null;
        return _stack().push(from, screens[name], properties || {}, immediate[name] === true);
    }

    // Puts the route's screen with `properties` in the place of `from` in its navigation stack;
    // gives the new screen, or null when the route leads nowhere yet. `withoutTransition` skips
    // the transition (for a screen that replaces one the user never saw).
    function replace(from, name, properties, withoutTransition) {
        if (!has(name))
            return null;
        return _stack().replace(from, screens[name], properties || {},
                                withoutTransition === true || immediate[name] === true);
    }

    // Takes `from` off its navigation stack when it is on top, back to the screen under it; a
    // screen that came in without a transition leaves without one. `name` is the route `from`
    // was opened by, where it matters.
    function back(from, name) {
        return _stack().pop(from, immediate[name] === true);
    }

    function _stack() {
        if (!_stackOperations)
            _stackOperations = Qt.createComponent("RouteStack.qml").createObject(this);
        return _stackOperations;
    }
}
