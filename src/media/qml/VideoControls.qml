import QtQuick
import Kevora.Media

// The desktop control bar at the bottom of the picture: play/pause, position, seek bar,
// duration, sound and full screen.
Item {
    id: controls

    property VideoController controller
    property bool fullScreen: false
    readonly property Player player: controller ? controller.player : null
    readonly property bool hovered: hover.hovered
    signal fullScreenToggled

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
                   - 3 * row.spacing - 8
            player: controls.player
            controller: controls.controller
        }

        VolumeControl {
            id: volume
            anchors.verticalCenter: parent.verticalCenter
        }

        ControlButton {
            id: fullScreenButton
            icon: controls.fullScreen ? "exitFullscreen" : "fullscreen"
            label: controls.fullScreen ? qsTr("Exit full screen") : qsTr("Full screen")
            onClicked: controls.fullScreenToggled()
        }
    }
}
