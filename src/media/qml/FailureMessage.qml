import QtQuick
import QtQuick.Controls
import Kevora.Media

// Over the picture of a stream that failed: one sentence for the cause and "Retry", which opens
// the stream again from the start. Enter, or a click, retries; the rest of the keys stay with
// the view.
Rectangle {
    id: message

    property Player player
    readonly property bool shown: player !== null && player.state === Player.Failed
    readonly property string text: {
        if (!player)
            return "";
        switch (player.failure) {
        case PlaybackFailure.Refused:
            return qsTr("The server refused this stream.");
        case PlaybackFailure.NotFound:
            return qsTr("This stream was not found on the server.");
        case PlaybackFailure.NotPlayable:
            return qsTr("This is not a playable stream.");
        default:
            return qsTr("The connection to the stream was lost.");
        }
    }

    function retry() {
        if (player)
            player.retry();
    }

    visible: shown
    width: Math.min(parent ? parent.width - 32 : 420, column.implicitWidth + 48)
    height: column.implicitHeight + 40
    radius: 12
    color: Qt.rgba(0, 0, 0, 0.72)
    border.color: Qt.rgba(1, 1, 1, 0.12)

    Keys.onReturnPressed: retry()
    Keys.onEnterPressed: retry()

    Column {
        id: column
        anchors.centerIn: parent
        width: Math.min(implicitWidth, message.width - 48)
        spacing: 16

        Text {
            objectName: "failureText"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, 420)
            text: message.text
            color: "white"
            font.pixelSize: 18
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }

        Button {
            id: retryButton
            objectName: "retryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Retry")
            focusPolicy: Qt.NoFocus
            onClicked: message.retry()
        }
    }
}
