import QtQuick
import Kevora.Media

// Mute button and level slider for the application's sound level.
Row {
    spacing: 4

    ControlButton {
        anchors.verticalCenter: parent.verticalCenter
        icon: SystemVolume.muted || SystemVolume.volume === 0 ? "muted" : "volume"
        label: SystemVolume.muted ? qsTr("Unmute") : qsTr("Mute")
        onClicked: SystemVolume.toggleMuted()
    }

    ControlSlider {
        id: level
        anchors.verticalCenter: parent.verticalCenter
        width: 96
        from: 0
        to: 100
        stepSize: 1
        onMoved: SystemVolume.volume = Math.round(value)

        Binding on value {
            when: !level.pressed
            value: SystemVolume.muted ? 0 : SystemVolume.volume
        }
    }
}
