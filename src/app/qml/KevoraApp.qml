import QtQuick

// The root. The window's first frame holds only the screen background (the window's own colour):
// the controls library, its style, the fonts and the first screen take a while to load, and the
// window would stay blank all that time. The app itself is made as soon as the scene graph has
// taken that frame: while the render thread draws and presents it, this thread already builds
// the first screen.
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

        // Emitted on the render thread; the handler runs on this thread once that frame's
        // synchronisation has let it go.
        function onAfterSynchronizing() {
            shell.active = true;
        }
    }
}
