import QtQuick
import Qt5Compat.GraphicalEffects as Effects

// An image with its corners rounded. The mask needs a hardware scene graph; the software one
// shows the image with square corners.
Item {
    id: root

    property alias source: picture.source
    property real radius: 0

    Image {
        id: picture
        anchors.fill: parent
        sourceSize.width: root.width * 2
        sourceSize.height: root.height * 2
        fillMode: Image.PreserveAspectCrop
        smooth: true
        mipmap: true
        layer.enabled: root.radius > 0 && GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: Effects.OpacityMask {
            maskSource: Rectangle {
                width: picture.width
                height: picture.height
                radius: root.radius
            }
        }
    }
}
