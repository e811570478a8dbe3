import QtQuick

// Stands in for the player screen and keeps what it was given.
Rectangle {
    objectName: "playerStandIn"
    color: "black"

    property var account
    property string title
    property string url
    property string resumeKey
}
