import QtQuick

// The root. The window's first frame holds only the screen background (the window's own colour):
// the controls library, its style, the fonts and the first screen take a while to load, and the
// window would stay blank all that time. The app itself is made right after that frame.
Item {
    id: root

    Loader {
        id: shell
        anchors.fill: parent
        active: false
        source: "AppShell.qml"
    }

    Connections {
        target: root.Window.window
        enabled: !shell.active

        function onFrameSwapped() {
            shell.active = true;
        }
    }
}
