import QtQuick
import Kevora

// Placeholder until the sign-in screen lands.
PlaceholderScreen {
    objectName: "loginScreen"
    caption: qsTr("Sign-in screen (placeholder)")
}
