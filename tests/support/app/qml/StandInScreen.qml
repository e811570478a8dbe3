import QtQuick

// Stands in for a screen that a route opens (any but the player), and keeps every property a
// route opens a screen with.
Rectangle {
    objectName: "standInScreen"
    color: "black"

    property var account
    property string kind
    property var categoryId
    property string title
    property bool favoritesOnly
    property var channel
    property var series
}
