import QtQuick
import QtQuick.Controls

// A thin slider of the control bar that looks the same in every style and leaves the keyboard
// to the view.
Slider {
    id: slider

    property color fillColor: "white"

    focusPolicy: Qt.NoFocus
    padding: 0
    implicitHeight: 24

    background: Rectangle {
        x: slider.leftPadding
        y: slider.topPadding + (slider.availableHeight - height) / 2
        width: slider.availableWidth
        height: slider.hovered || slider.pressed ? 5 : 3
        radius: height / 2
        color: Qt.rgba(1, 1, 1, 0.3)

        Rectangle {
            width: slider.visualPosition * parent.width
            height: parent.height
            radius: parent.radius
            color: slider.fillColor
        }
    }

    handle: Rectangle {
        x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
        y: slider.topPadding + (slider.availableHeight - height) / 2
        width: 12
        height: 12
        radius: 6
        color: slider.fillColor
        visible: slider.enabled && (slider.hovered || slider.pressed)
    }
}
