import QtQuick
import QtQuick.Controls
import Kevora

// Plain screen background with a spinner at its centre; no gradient, no title bar.
Rectangle {
    objectName: "loadingView"
    color: KevoraTheme.screenBackground

    BusyIndicator {
        anchors.centerIn: parent
        running: parent.visible
    }
}
