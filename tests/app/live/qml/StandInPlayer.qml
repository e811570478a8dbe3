import QtQuick

// Stands in for the player that a list opens, and keeps what it was given.
Rectangle {
    objectName: "standInPlayer"
    color: "black"

    property string title
    property string url
}
