import QtQuick
import Kevora.Media

// Position and duration with a seek bar between them; a stream without a duration (live TV)
// shows its running time only.
Row {
    id: bar

    property Player player
    property VideoController controller
    readonly property bool hasDuration: player !== null && player.duration > 0
    // Keeps the bar where the user let go until the player has got there.
    property real pendingSeek: -1

    spacing: 12

    function timeText(seconds) {
        return controller ? controller.formatTime(seconds) : ""
    }

    Text {
        id: positionText
        anchors.verticalCenter: parent.verticalCenter
        color: "white"
        font.pixelSize: 14
        text: bar.timeText(seek.pressed ? seek.value
                                        : bar.pendingSeek >= 0 ? bar.pendingSeek
                                                               : (bar.player ? bar.player.position : 0))
    }

    ControlSlider {
        id: seek
        anchors.verticalCenter: parent.verticalCenter
        width: bar.width - positionText.width - durationText.width - 2 * bar.spacing
        from: 0
        to: bar.hasDuration ? bar.player.duration : 1
        enabled: bar.hasDuration && bar.player.seekable
        opacity: bar.hasDuration ? 1 : 0
        onPressedChanged: {
            if (!pressed && bar.player) {
                bar.pendingSeek = value
                bar.player.seekTo(value)
                settle.restart()
            }
        }

        Binding on value {
            when: !seek.pressed && bar.pendingSeek < 0
            value: bar.player ? bar.player.position : 0
        }
    }

    Timer {
        id: settle
        interval: 700
        onTriggered: bar.pendingSeek = -1
    }

    Text {
        id: durationText
        anchors.verticalCenter: parent.verticalCenter
        color: "white"
        font.pixelSize: 14
        text: bar.hasDuration ? bar.timeText(bar.player.duration) : ""
    }
}
