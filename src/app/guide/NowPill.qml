import QtQuick
import Kevora

// The mark of the programme on air: "NOW" on the brand gradient, fully rounded.
Rectangle {
    implicitWidth: label.implicitWidth + 20
    implicitHeight: label.implicitHeight + 8
    radius: 20
    gradient: BrandGradient {}

    Text {
        id: label
        anchors.centerIn: parent
        text: qsTr("NOW")
        color: "white"
        font.pixelSize: 12
        font.bold: true
    }
}
