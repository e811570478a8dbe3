import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Kevora

// One episode of a series' details: a card holding the play badge (the brand gradient in a
// circle), the title on one line and "Episode N" under it. The whole card is one touch target;
// the list keeps the keyboard focus, the card shows it.
T.AbstractButton {
    id: card

    property string title
    property string subtitle
    // The keyboard's place in the list.
    property bool current: false

    readonly property int margin: 4

    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    implicitHeight: 72 + 2 * margin

    Card {
        id: surface
        anchors.fill: parent
        anchors.margins: card.margin
        border.width: card.current ? 2 : 0
        border.color: KevoraTheme.primary

        Ripple {
            anchors.fill: parent
            clipRadius: surface.radius
            pressed: card.pressed
            anchor: card
            active: card.down || card.hovered
            color: card.Material.rippleColor
        }

        Rectangle {
            id: badge
            objectName: "playBadge"
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 20 + 2 * 9
            height: width
            radius: width / 2
            gradient: BrandGradient {}

            MaterialIcon {
                anchors.centerIn: parent
                glyph: KevoraIcons.playArrow
                size: 20
            }
        }

        Column {
            anchors.left: badge.right
            anchors.leftMargin: 16
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                objectName: "episodeTitle"
                width: parent.width
                text: card.title
                color: "white"
                font.pixelSize: 16
                maximumLineCount: 1
                elide: Text.ElideRight
            }

            Text {
                objectName: "episodeSubtitle"
                width: parent.width
                text: card.subtitle
                color: KevoraTheme.mutedText
                font.pixelSize: 14
                elide: Text.ElideRight
            }
        }
    }
}
