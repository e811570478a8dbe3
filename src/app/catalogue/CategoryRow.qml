import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import QtQuick.Window
import Kevora

// One entry of the categories screen: a translucent panel with a thin light edge, a heart (the
// favorites) or monitor icon, and the name in capitals on one line. The grid keeps the focus;
// the row only shows it.
T.AbstractButton {
    id: row

    property string label
    property bool favoritesOnly: false
    // The keyboard's place in the grid.
    property bool current: false

    readonly property int cornerRadius: 6

    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    leftPadding: 16
    rightPadding: 16

    background: Rectangle {
        radius: row.cornerRadius
        color: Qt.rgba(0x10 / 255, 0x1F / 255, 0x4B / 255, 0.55)
        border.width: row.current ? KevoraTheme.inputFocusLineWidth : 1
        border.color: row.current ? KevoraTheme.primary : Qt.rgba(1, 1, 1, 0.07)

        Ripple {
            anchors.fill: parent
            clipRadius: row.cornerRadius
            pressed: row.pressed
            anchor: row
            active: row.down || row.hovered
            color: row.Material.rippleColor
        }
    }

    contentItem: Row {
        spacing: 16

        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            glyph: row.favoritesOnly ? KevoraIcons.heartOutline : KevoraIcons.monitor
            size: 26
            color: Qt.rgba(1, 1, 1, 0.7)
        }

        Text {
            objectName: "rowLabel"
            anchors.verticalCenter: parent.verticalCenter
            width: row.availableWidth - 26 - parent.spacing
            text: row.label
            color: "white"
            // Pixel sizes are whole numbers; a point size gives the half pixel.
            font.pointSize: 15.5 * 72 / (Screen.logicalPixelDensity > 0
                                         ? Screen.logicalPixelDensity * 25.4 : 96)
            font.weight: Font.DemiBold
            font.letterSpacing: 0.4
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }
}
