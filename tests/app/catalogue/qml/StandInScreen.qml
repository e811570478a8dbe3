import QtQuick

// Stands in for a list screen that the categories screen opens, and keeps what it was given.
Rectangle {
    objectName: "standInScreen"
    color: "black"

    property var account
    property var categoryId
    property string title
    property bool favoritesOnly
}
