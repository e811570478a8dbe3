import QtQuick
import Kevora.Media

// The desktop control bar at the bottom of the picture: play/pause, position, seek bar,
// duration, sound, the audio and subtitle track menus and full screen. The audio menu shows when
// there is more than one track to choose from, the subtitle menu when there is any.
Item {
    id: controls

    property VideoController controller
    property bool fullScreen: false
    readonly property Player player: controller ? controller.player : null
    readonly property bool hovered: hover.hovered
    readonly property PlayerTracks tracks: player ? player.tracks : null
    // A menu is open or the keyboard is on a button: the bar must stay.
    readonly property bool inUse: audioButton.menuOpen || subtitleButton.menuOpen
                                  || audioButton.activeFocus || subtitleButton.activeFocus
    signal fullScreenToggled
    // Tab or Backtab on a track button.
    signal trackStepRequested(bool forward)

    // Moves the keyboard to the next (or previous) track button. Gives "button" when it did,
    // "video" when the step leaves the last button for the picture, "" when there is no button.
    function stepTrackFocus(forward) {
        const buttons = [audioButton, subtitleButton].filter(b => b.visible)
        if (buttons.length === 0)
            return ""
        const at = buttons.findIndex(b => b.activeFocus)
        const next = at < 0 ? (forward ? 0 : buttons.length - 1) : at + (forward ? 1 : -1)
        if (next < 0 || next >= buttons.length)
            return "video"
        buttons[next].forceActiveFocus(Qt.TabFocusReason)
        return "button"
    }

    implicitHeight: 72

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.75) }
        }
    }

    HoverHandler {
        id: hover
    }

    // Clicks on the bar's free space do not reach the picture (no double-click full screen).
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
    }

    Row {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12
        height: 40
        spacing: 8

        ControlButton {
            id: playButton
            icon: controls.player && (controls.player.state === Player.Playing
                                      || controls.player.state === Player.Opening
                                      || controls.player.state === Player.Buffering)
                  ? "pause" : "play"
            label: icon === "pause" ? qsTr("Pause") : qsTr("Play")
            onClicked: if (controls.player) controls.player.togglePause()
        }

        SeekBar {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - playButton.width - volume.width - fullScreenButton.width
                   - (audioButton.visible ? audioButton.width + row.spacing : 0)
                   - (subtitleButton.visible ? subtitleButton.width + row.spacing : 0)
                   - 3 * row.spacing - 8
            player: controls.player
            controller: controls.controller
        }

        VolumeControl {
            id: volume
            anchors.verticalCenter: parent.verticalCenter
        }

        TrackButton {
            id: audioButton
            objectName: "audioTracksButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: controls.tracks !== null && controls.tracks.audio.length > 1
            icon: "audioTracks"
            label: qsTr("Audio")
            heading: qsTr("Audio")
            entries: controls.tracks ? controls.tracks.audio : []
            onPicked: id => controls.tracks.selectAudio(id)
            onStepRequested: forward => controls.trackStepRequested(forward)
        }

        TrackButton {
            id: subtitleButton
            objectName: "subtitleTracksButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: controls.tracks !== null && controls.tracks.subtitles.length > 0
            icon: "subtitles"
            label: qsTr("Subtitles")
            heading: qsTr("Subtitles")
            entries: controls.tracks
                     ? [{ id: 0, label: qsTr("Off"), selected: controls.tracks.subtitleId === 0 }]
                       .concat(controls.tracks.subtitles)
                     : []
            onPicked: id => controls.tracks.selectSubtitle(id)
            onStepRequested: forward => controls.trackStepRequested(forward)
        }

        ControlButton {
            id: fullScreenButton
            icon: controls.fullScreen ? "exitFullscreen" : "fullscreen"
            label: controls.fullScreen ? qsTr("Exit full screen") : qsTr("Full screen")
            onClicked: controls.fullScreenToggled()
        }
    }
}
