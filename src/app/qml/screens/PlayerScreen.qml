import QtQuick
import QtQuick.Controls
import Kevora
import Kevora.Media
import "player"

// One stream: the title bar, and below it the video on black at the full width of the window
// with the media library's controls. Going back stops picture and sound at once; the screen
// shows no error of its own, a stream that fails leaves the black picture with its controls.
// Escape goes back (in full screen it first leaves full screen), and so does Backspace.
// A movie or episode opened with its account and resumeKey ("movie:17", "episode:9") starts
// where the user left it, says so for 4 seconds, and Home (or "Start over") goes back to the
// beginning.
FocusScope {
    id: screen
    objectName: "playerScreen"

    required property string title
    required property string url
    property account account
    property string resumeKey

    function goBack() {
        video.leaveFullScreen();
        session.dispose();
        Routes.back(screen, "player");
    }

    StackView.onActivated: video.forceActiveFocus()
    StackView.onRemoved: session.dispose()

    // What the video's own keys leave: in a window, Escape; Backspace always.
    Keys.onEscapePressed: event => {
        event.accepted = true;
        screen.goBack();
    }
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Backspace || event.key === Qt.Key_Back) {
            event.accepted = true;
            screen.goBack();
        }
    }
    // In full screen the video stands outside this screen, so its keys do not come through it.
    Shortcut {
        sequences: ["Backspace", "Back"]
        enabled: video.fullScreen && screen.StackView.status === StackView.Active
        onActivated: screen.goBack()
    }

    Rectangle {
        anchors.fill: parent
        color: KevoraTheme.screenBackground
    }

    PlayerScreenController {
        id: session
        url: screen.url
        account: screen.account
        resumeKey: screen.resumeKey
    }

    Shortcut {
        sequence: "Home"
        enabled: session.resume.resumedAt >= 0 && screen.StackView.status === StackView.Active
        onActivated: session.resume.startOver()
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

        ResumeNotice {
            objectName: "resumeNotice"
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.leftMargin: 16
            anchors.bottomMargin: 88
            z: 2000
            resumedAtText: session.resume.resumedAtText
            onStartOverRequested: session.resume.startOver()
        }
    }
}
