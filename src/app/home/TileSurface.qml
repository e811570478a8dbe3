import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl

// What every home tile shares: a rounded, focusable surface that reacts to a tap anywhere on
// it with the theme's ripple clipped to its corners, and to Space, Enter or Return.
T.AbstractButton {
    id: tile

    property real cornerRadius: 10

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    padding: 8

    Keys.onReturnPressed: event => { event.accepted = true; tile.clicked(); }
    Keys.onEnterPressed: event => { event.accepted = true; tile.clicked(); }

    Ripple {
        z: 1
        anchors.fill: parent
        clipRadius: tile.cornerRadius
        pressed: tile.pressed
        anchor: tile
        active: tile.enabled && (tile.down || tile.visualFocus || tile.hovered)
        color: tile.Material.rippleColor
    }
}
