import QtQuick
import QtQuick.Controls
import Kevora

// An icon button inside a list row, with its tooltip. The list keeps the keyboard focus; the
// button only shows (`marked`) when the keyboard is on it.
ToolButton {
    id: button

    property string glyph
    property color glyphColor: "white"
    property string tip
    property bool marked: false

    focusPolicy: Qt.NoFocus
    Accessible.name: tip
    ToolTip.visible: hovered
    ToolTip.delay: 500
    ToolTip.text: tip

    contentItem: MaterialIcon {
        glyph: button.glyph
        color: button.glyphColor
    }

    Rectangle {
        objectName: "keyboardMark"
        anchors.centerIn: parent
        width: 40
        height: 40
        radius: 20
        color: "transparent"
        border.width: KevoraTheme.inputFocusLineWidth
        border.color: KevoraTheme.primary
        visible: button.marked
    }
}
