import QtQuick
import QtQuick.Controls
import Kevora

Rectangle {
    property string caption

    color: KevoraTheme.screenBackground

    Label {
        anchors.centerIn: parent
        text: parent.caption
        color: KevoraTheme.mutedText
        font.pixelSize: 20
    }
}
