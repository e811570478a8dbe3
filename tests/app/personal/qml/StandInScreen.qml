import QtQuick

// Stands in for the player or the series details that the favorites and recent screens open,
// and keeps what it was given.
Rectangle {
    objectName: "standInScreen"
    color: "black"

    property var account
    property var series
    property string title
    property string url
    property string resumeKey
}
