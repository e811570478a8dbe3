import QtQuick
import Kevora

// The round play mark at the end of a channel row, filled with the brand gradient (the owner
// hands in one gradient for all its badges). It has no action of its own: a click on it is a
// click on the row.
Rectangle {
    implicitWidth: 40
    implicitHeight: 40
    radius: width / 2

    MaterialIcon {
        anchors.centerIn: parent
        glyph: KevoraIcons.playArrow
        size: 20
    }
}
