import QtQuick

// The root. The window's first frame holds only the screen background (the window's own colour):
// the controls library, its style, the fonts and the first screen take a while to load, and the
// window would stay blank all that time. Once the scene graph has taken that frame, the root
// shows the renderer's warm-up samples for one frame, and as soon as that frame is taken this
// thread builds the first screen while the render thread draws the samples: the first screen's
// own frame then finds every kind of drawing it uses prepared.
Item {
    id: root

    Loader {
        id: warmUp
        active: false
        source: "../startup/RenderWarmUp.qml"
    }

    Connections {
        target: warmUp.item

        function onTaken() {
            shell.active = true;
            // Gone with the frame that shows the first screen, so that nothing is drawn after it.
            warmUp.active = false;
        }
    }

    Loader {
        id: shell
        anchors.fill: parent
        active: false
        source: "AppShell.qml"
    }

    Connections {
        target: root.Window.window
        enabled: !warmUp.active && !shell.active

        // Emitted on the render thread; the handler runs on this thread once that frame's
        // synchronisation has let it go.
        function onAfterSynchronizing() {
            warmUp.active = true;
        }
    }
}
