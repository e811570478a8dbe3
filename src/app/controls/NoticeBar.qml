import QtQuick
import Kevora

// Where notices appear: a floating bar at the bottom of the window, above every screen.
Item {
    id: host

    Rectangle {
        id: bar
        objectName: "noticeBar"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        width: Math.min(host.width - 32, Math.max(344, message.implicitWidth + 32))
        height: message.implicitHeight + 28
        radius: 8
        color: KevoraTheme.surfaceText
        opacity: Notices.shown ? 1 : 0
        visible: opacity > 0

        Behavior on opacity { NumberAnimation { duration: 150 } }

        Text {
            id: message
            objectName: "noticeText"
            anchors.verticalCenter: parent.verticalCenter
            x: 16
            width: parent.width - 32
            text: Notices.text
            color: KevoraTheme.screenBackground
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
    }
}
