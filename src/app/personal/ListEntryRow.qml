import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Kevora

// One row of the favorites or the recent list, 72 high: a coloured icon at the start, the title
// (`text`) on one line cut with an ellipsis, a muted subtitle under it, and at the end whatever
// the screen puts there (its children). The list keeps the focus; the row only shows it.
T.AbstractButton {
    id: row

    property string glyph
    property color glyphColor: "white"
    property string subtitle
    // The keyboard's place in the list.
    property bool current: false
    default property alias trailing: end.data

    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    implicitHeight: 72
    leftPadding: 16
    rightPadding: 8

    background: Rectangle {
        color: row.current ? Qt.rgba(0, 0xE0 / 255, 0xE6 / 255, 0.12) : "transparent"
        border.width: row.current ? 1 : 0
        border.color: KevoraTheme.primary

        Ripple {
            anchors.fill: parent
            pressed: row.pressed
            anchor: row
            active: row.down || row.hovered
            color: row.Material.rippleColor
        }
    }

    contentItem: Item {
        MaterialIcon {
            id: leading
            objectName: "rowIcon"
            anchors.verticalCenter: parent.verticalCenter
            glyph: row.glyph
            color: row.glyphColor
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            x: 56
            width: Math.max(0, end.x - x - 16)
            spacing: 2

            Text {
                objectName: "rowTitle"
                width: parent.width
                text: row.text
                color: "white"
                font.pixelSize: 16
                maximumLineCount: 1
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
            }

            Text {
                objectName: "rowSubtitle"
                width: parent.width
                text: row.subtitle
                color: KevoraTheme.mutedText
                font.pixelSize: 14
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }

        Row {
            id: end
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
