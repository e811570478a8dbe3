import QtQuick
import QtQuick.Controls
import Kevora

// An icon button inside a list row: a glyph, a round highlight under the pointer, a cyan ring
// (`marked`) while the keyboard is on it, and its tooltip once the pointer rests on it. The list
// keeps the keyboard focus. Kept this light because every visible row makes two of them at
// once: the tooltip is only set up when first needed.
Item {
    id: button

    property string glyph
    property color glyphColor: "white"
    property string tip
    property bool marked: false

    signal clicked

    implicitWidth: 44
    implicitHeight: 44
    Accessible.role: Accessible.Button
    Accessible.name: tip

    Rectangle {
        objectName: "keyboardMark"
        anchors.centerIn: parent
        width: 40
        height: 40
        radius: 20
        color: pointer.containsMouse || pointer.pressed
               ? Qt.rgba(1, 1, 1, pointer.pressed ? 0.18 : 0.1) : "transparent"
        border.width: button.marked ? KevoraTheme.inputFocusLineWidth : 0
        border.color: KevoraTheme.primary
        visible: button.marked || pointer.containsMouse || pointer.pressed
    }

    MaterialIcon {
        anchors.centerIn: parent
        glyph: button.glyph
        color: button.glyphColor
    }

    MouseArea {
        id: pointer
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
        onContainsMouseChanged: {
            if (containsMouse) {
                button.ToolTip.delay = 500;
                button.ToolTip.show(button.tip);
            } else {
                button.ToolTip.hide();
            }
        }
    }
}
