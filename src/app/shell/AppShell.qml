import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kevora

// The app made once its window has drawn: app-wide look and the one navigation stack, whose
// first route is the account flow.
Item {
    id: shell
    objectName: "appShell"

    // The dark theme is used whatever the system's mode.
    Material.theme: Material.Dark
    Material.primary: KevoraTheme.primary
    Material.accent: KevoraTheme.primary
    Material.background: KevoraTheme.screenBackground
    Material.foreground: "white"

    Rectangle {
        anchors.fill: parent
        color: KevoraTheme.screenBackground
    }

    StackView {
        id: navigation
        objectName: "navigation"
        anchors.fill: parent
        initialItem: Component {
            AccountFlow {}
        }
    }

    NoticeBar {
        anchors.fill: parent
        z: 1
    }
}
