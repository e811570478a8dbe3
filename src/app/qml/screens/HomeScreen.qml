import QtQuick
import Kevora

// Placeholder until the home screen lands.
PlaceholderScreen {
    objectName: "homeScreen"
    required property account account
    caption: qsTr("Home (placeholder): ") + account.username
}
