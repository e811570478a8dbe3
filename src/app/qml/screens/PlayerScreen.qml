import QtQuick
import QtQuick.Controls
import Kevora
import Kevora.Media

// One stream: the title bar, and below it the video on black at the full width of the window
// with the media library's controls. Going back stops picture and sound at once; the screen
// shows no error of its own, a stream that fails leaves the black picture with its controls.
FocusScope {
    id: screen
    objectName: "playerScreen"

    required property string title
    required property string url

    function goBack() {
        session.dispose();
        Routes.back(screen, "player");
    }

    StackView.onActivated: video.forceActiveFocus()
    StackView.onRemoved: session.dispose()

    Rectangle {
        anchors.fill: parent
        color: KevoraTheme.screenBackground
    }

    PlayerScreenController {
        id: session
        url: screen.url
    }

    TitleBar {
        id: titleBar
        objectName: "playerTitleBar"
        anchors.left: parent.left
        anchors.right: parent.right
        title: screen.title
        onBackRequested: screen.goBack()
    }

    VideoView {
        id: video
        objectName: "videoView"
        anchors.top: titleBar.bottom
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: screen.Window.width
        controller: session.controller
        focus: true
    }
}
