import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Kevora.Media

// The video of a controller on black, with the desktop controls over it. Full screen shows the
// video alone over the whole window and switches the window to full screen; leaving restores
// both, and playback goes on throughout.
FocusScope {
    id: view

    property VideoController controller
    readonly property Player player: controller ? controller.player : null
    readonly property bool fullScreen: d.fullScreen
    readonly property bool controlsVisible: controls.opacity > 0
    readonly property int framesRendered: surface.framesRendered
    // Seconds moved by the arrow keys, volume steps by the up and down keys.
    property real seekStep: 10
    property int volumeStep: 5
    property int controlsHideDelay: 3000

    function enterFullScreen() {
        const window = view.Window.window
        if (d.fullScreen || !window)
            return
        d.restoreVisibility = window.visibility === Window.FullScreen ? Window.Windowed
                                                                      : window.visibility
        d.fullScreen = true
        stage.parent = view.Window.contentItem
        window.visibility = Window.FullScreen
        stage.forceActiveFocus()
    }

    function leaveFullScreen() {
        if (!d.fullScreen)
            return
        d.fullScreen = false
        stage.parent = view
        const window = view.Window.window
        if (window && window.visibility === Window.FullScreen)
            window.visibility = d.restoreVisibility
        stage.forceActiveFocus()
    }

    function toggleFullScreen() {
        if (d.fullScreen)
            leaveFullScreen()
        else
            enterFullScreen()
    }

    // Tab goes round the track menus' buttons and back to the picture. False when there is no
    // such button.
    function stepTrackFocus(forward) {
        const step = controls.stepTrackFocus(forward)
        if (step === "video")
            stage.forceActiveFocus(Qt.TabFocusReason)
        revealControls()
        return step !== ""
    }

    function revealControls() {
        controls.shown = true
        hideTimer.restart()
    }

    QtObject {
        id: d
        property bool fullScreen: false
        property int restoreVisibility: Window.Windowed
    }

    Connections {
        target: view.Window.window
        // The window left full screen by other means (the window manager, the system).
        function onVisibilityChanged(visibility) {
            if (d.fullScreen && visibility !== Window.FullScreen && visibility !== Window.Hidden)
                view.leaveFullScreen()
        }
    }

    Component.onDestruction: leaveFullScreen()

    Rectangle {
        id: stage
        anchors.fill: parent
        z: d.fullScreen ? 1000 : 0
        color: "black"
        focus: true

        Keys.onPressed: (event) => {
            const player = view.player
            switch (event.key) {
            case Qt.Key_Space:
                if (player) player.togglePause()
                break
            case Qt.Key_F:
                view.toggleFullScreen()
                break
            case Qt.Key_Escape:
                if (!d.fullScreen) {
                    event.accepted = false
                    return
                }
                view.leaveFullScreen()
                break
            case Qt.Key_Left:
                if (player) player.seekBy(-view.seekStep)
                break
            case Qt.Key_Right:
                if (player) player.seekBy(view.seekStep)
                break
            case Qt.Key_Up:
                SystemVolume.adjust(view.volumeStep)
                break
            case Qt.Key_Down:
                SystemVolume.adjust(-view.volumeStep)
                break
            case Qt.Key_M:
                SystemVolume.toggleMuted()
                break
            case Qt.Key_Tab:
            case Qt.Key_Backtab:
                // Without track menus, Tab goes on as usual.
                if (!view.stepTrackFocus(event.key === Qt.Key_Tab)) {
                    event.accepted = false
                    return
                }
                break
            case Qt.Key_Return:
            case Qt.Key_Enter:
                if (!failure.shown) {
                    event.accepted = false
                    return
                }
                failure.retry()
                break
            default:
                event.accepted = false
                return
            }
            event.accepted = true
            view.revealControls()
        }

        VideoSurface {
            id: surface
            anchors.fill: parent
            controller: view.controller
        }

        // Only for a wait that is noticed: a quick start shows no spinner flashing by.
        BusyIndicator {
            id: busy

            readonly property bool waiting: view.player !== null
                                            && (view.player.state === Player.Opening
                                                || view.player.state === Player.Buffering)

            anchors.centerIn: parent
            running: false
            visible: running
            onWaitingChanged: if (!waiting) running = false

            Timer {
                interval: 400
                running: busy.waiting
                onTriggered: busy.running = true
            }
        }

        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: controls.visible ? Qt.ArrowCursor : Qt.BlankCursor
            onPositionChanged: view.revealControls()
            onPressed: {
                stage.forceActiveFocus()
                view.revealControls()
            }
            onDoubleClicked: view.toggleFullScreen()
        }

        // A stream that failed says why, over the picture, with the controls still there.
        FailureMessage {
            id: failure
            objectName: "failureMessage"
            anchors.centerIn: parent
            player: view.player
        }

        VideoControls {
            id: controls

            property bool shown: true
            // While not playing (paused, opening, failed) the controls stay.
            readonly property bool mayHide: view.player !== null
                                            && view.player.state === Player.Playing
                                            && !inUse

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            controller: view.controller
            fullScreen: d.fullScreen
            opacity: shown || !mayHide ? 1 : 0
            visible: opacity > 0 || shown || !mayHide
            onFullScreenToggled: view.toggleFullScreen()
            onTrackStepRequested: forward => view.stepTrackFocus(forward)

            Behavior on opacity { NumberAnimation { duration: 200 } }
        }

        Timer {
            id: hideTimer
            interval: view.controlsHideDelay
            running: true
            onTriggered: controls.shown = controls.hovered
        }
    }
}
