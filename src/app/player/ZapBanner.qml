import QtQuick
import Kevora

// After a step to another channel: its name and, once the guide has answered, the programme on
// air, for three seconds over the top of the picture. The guide is asked in the background; the
// picture never waits for it, and without it the name stands alone.
Rectangle {
    id: banner

    required property ChannelZap zap
    property int showFor: 3000
    property real maxWidth: 560
    readonly property bool shown: visible
    readonly property string programme: onAir.title

    function show() {
        onAir.channel = zap.channel;
        visible = true;
        hideTimer.restart();
    }

    visible: false
    width: Math.min(maxWidth,
                   Math.max(320, Math.max(nameText.implicitWidth, programmeText.implicitWidth) + 40))
    height: column.implicitHeight + 28
    radius: 12
    color: Qt.rgba(10 / 255, 24 / 255, 58 / 255, 0.88)
    border.color: Qt.rgba(1, 1, 1, 0.14)

    OnAirTitle {
        id: onAir
        account: banner.zap.account
    }

    Timer {
        id: hideTimer
        interval: banner.showFor
        onTriggered: banner.visible = false
    }

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        spacing: 4

        Text {
            id: nameText
            objectName: "zapBannerName"
            width: parent.width
            text: banner.zap.title
            color: "white"
            font.pixelSize: 22
            font.weight: Font.Bold
            elide: Text.ElideRight
        }

        Text {
            id: programmeText
            objectName: "zapBannerProgramme"
            width: parent.width
            visible: text.length > 0
            text: banner.programme
            color: KevoraTheme.mutedText
            font.pixelSize: 16
            elide: Text.ElideRight
        }
    }
}
