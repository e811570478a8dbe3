import QtQuick
import QtQuick.Controls
import Kevora

// "Resumed at 12:34" over the picture for 4 seconds from the moment it starts playing, with a
// button to start over instead. A stream slow to start does not use up the 4 seconds unseen.
Rectangle {
    id: notice

    // The place playback resumed at, as shown ("12:34"); empty when it started at the beginning.
    property string resumedAtText
    // Whether the player plays; the notice shows once it first does.
    property bool playing
    signal startOverRequested

    function update() {
        if (resumedAtText === "") {
            shown = false
        } else if (playing && !told) {
            told = true
            shown = true
            hideTimer.restart()
        }
    }

    property bool shown: false
    property bool told: false

    implicitWidth: row.implicitWidth + 24
    implicitHeight: 48
    radius: 10
    color: Qt.rgba(0, 0, 0, 0.78)
    border.color: Qt.rgba(1, 1, 1, 0.14)
    opacity: shown && resumedAtText !== "" ? 1 : 0
    visible: opacity > 0

    Behavior on opacity { NumberAnimation { duration: 150 } }

    onResumedAtTextChanged: update()
    onPlayingChanged: update()

    Timer {
        id: hideTimer
        interval: 4000
        onTriggered: notice.shown = false
    }

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        x: 16
        spacing: 12

        Text {
            objectName: "resumeNoticeText"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Resumed at %1").arg(notice.resumedAtText)
            color: "white"
            font.pixelSize: 15
        }

        Button {
            objectName: "startOverButton"
            anchors.verticalCenter: parent.verticalCenter
            flat: true
            focusPolicy: Qt.NoFocus
            text: qsTr("Start over")
            font.pixelSize: 14
            font.bold: true
            palette.buttonText: KevoraTheme.primary
            onClicked: notice.startOverRequested()
        }
    }
}
