import QtQuick

// Stands in for the player screen, and keeps every property a screen opens the player with.
Rectangle {
    objectName: "standInPlayer"
    color: "black"

    property var account
    property string title
    property string url
    property string resumeKey
    property var zap
}
