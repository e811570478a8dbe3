import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Kevora

// A single-line text input in the app's look: filled, rounded, a cyan line only while focused,
// an optional icon in front and a muted label that floats above the text once the input has
// focus or content. The hint shows while the label floats over an empty input; an input without
// a label shows its hint whenever it is empty.
T.TextField {
    id: control

    property string label
    property string iconGlyph

    readonly property bool hasLabel: label.length > 0
    readonly property bool labelFloats: activeFocus || length > 0 || preeditText.length > 0

    implicitWidth: 280
    implicitHeight: 56

    leftPadding: iconGlyph.length > 0 ? 48 : 16
    rightPadding: 16
    topPadding: hasLabel ? 24 : 16
    bottomPadding: hasLabel ? 8 : 16

    color: "white"
    font.pixelSize: 16
    selectionColor: KevoraTheme.primary
    selectedTextColor: KevoraTheme.screenBackground
    placeholderTextColor: KevoraTheme.mutedText
    verticalAlignment: TextInput.AlignVCenter
    cursorDelegate: CursorDelegate {}

    MaterialIcon {
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        visible: control.iconGlyph.length > 0
        glyph: control.iconGlyph
        size: 22
        color: KevoraTheme.mutedText
    }

    Text {
        objectName: "floatingLabel"
        visible: control.hasLabel
        x: control.leftPadding
        y: control.labelFloats ? 7 : (control.height - height) / 2
        width: control.width - control.leftPadding - control.rightPadding
        text: control.label
        color: KevoraTheme.mutedText
        font.pixelSize: control.labelFloats ? 12 : 16
        elide: Text.ElideRight

        Behavior on y { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
        Behavior on font.pixelSize { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
    }

    Text {
        objectName: "hint"
        x: control.leftPadding
        y: control.topPadding
        width: control.width - control.leftPadding - control.rightPadding
        height: control.height - control.topPadding - control.bottomPadding
        visible: (control.labelFloats || !control.hasLabel) && control.length === 0
                 && control.preeditText.length === 0
        text: control.placeholderText
        color: control.placeholderTextColor
        font: control.font
        verticalAlignment: control.verticalAlignment
        elide: Text.ElideRight
    }

    background: Rectangle {
        objectName: "field"
        implicitHeight: 56
        radius: KevoraTheme.inputRadius
        color: KevoraTheme.surface
        border.color: control.activeFocus ? KevoraTheme.inputFocusLine : "transparent"
        border.width: control.activeFocus ? KevoraTheme.inputFocusLineWidth : 0
    }
}
