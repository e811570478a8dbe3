import QtQuick
import QtQuick.Controls
import Kevora
import Kevora.Media

// One stream: the title bar, and below it the video on black at the full width of the window
// with the media library's controls. Going back stops picture and sound at once.
// Escape goes back (in full screen it first leaves full screen), and so does Backspace.
// A movie or episode opened with its account and resumeKey ("movie:17", "episode:9") starts
// where the user left it, says so for 4 seconds, and Home (or "Start over") goes back to the
// beginning.
//
// Opened from a channel list, it steps through that list's channels: Page Up and the up arrow in
// the title bar to the previous one, Page Down and the down arrow to the next, wrapping around;
// each step plays the channel afresh in this screen and shows its name and programme for a
// moment. A stream that fails says why over the picture and offers "Retry".
FocusScope {
    id: screen
    objectName: "playerScreen"

    required property string title
    required property string url
    property account account
    property string resumeKey
    // The rows of the channel list this player was opened from; null from anywhere else.
    property ChannelZap zap: null
    readonly property bool zapping: zap !== null && zap.count > 1

    function step(delta) {
        if (zapping)
            zap.step(delta);
    }

    function goBack() {
        video.leaveFullScreen();
        session.dispose();
        Routes.back(screen, "player");
    }

    StackView.onActivated: video.forceActiveFocus()
    Component.onCompleted: {
        if (zapping)
            session.prepareSwitching();
    }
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
        } else if (screen.zapping && (event.key === Qt.Key_PageUp || event.key === Qt.Key_PageDown)) {
            event.accepted = true;
            screen.step(event.key === Qt.Key_PageUp ? -1 : 1);
        }
    }
    Shortcut {
        sequences: ["PgUp"]
        enabled: video.fullScreen && screen.zapping && screen.StackView.status === StackView.Active
        onActivated: screen.step(-1)
    }
    Shortcut {
        sequences: ["PgDown"]
        enabled: video.fullScreen && screen.zapping && screen.StackView.status === StackView.Active
        onActivated: screen.step(1)
    }
    Connections {
        target: screen.zap
        enabled: screen.zap !== null
        function onStepped() {
            session.switchTo(screen.zap.url);
            if (banner.item)
                banner.item.show();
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
        title: screen.zapping ? screen.zap.title : screen.title
        onBackRequested: screen.goBack()

        ToolButton {
            objectName: "previousChannelButton"
            visible: screen.zapping
            focusPolicy: Qt.NoFocus
            Accessible.name: qsTr("Previous channel")
            ToolTip.text: qsTr("Previous channel (Page Up)")
            ToolTip.visible: hovered
            ToolTip.delay: 500
            contentItem: MaterialIcon {
                glyph: KevoraIcons.channelUp
            }
            onClicked: screen.step(-1)
        }
        ToolButton {
            objectName: "nextChannelButton"
            visible: screen.zapping
            focusPolicy: Qt.NoFocus
            Accessible.name: qsTr("Next channel")
            ToolTip.text: qsTr("Next channel (Page Down)")
            ToolTip.visible: hovered
            ToolTip.delay: 500
            contentItem: MaterialIcon {
                glyph: KevoraIcons.channelDown
            }
            onClicked: screen.step(1)
        }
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
            playing: session.player.playing
            onStartOverRequested: session.resume.startOver()
        }
    }

    // Over the picture, also in full screen, where the video stands over the whole window.
    Loader {
        id: banner
        objectName: "zapBanner"
        active: screen.zap !== null
        parent: video.fullScreen ? screen.Window.contentItem : screen
        z: 1001
        x: 24
        y: (video.fullScreen ? 0 : titleBar.height) + 24
        sourceComponent: ZapBanner {
            zap: screen.zap
            maxWidth: Math.max(0, (banner.parent ? banner.parent.width : 0) - 48)
        }
    }
}
