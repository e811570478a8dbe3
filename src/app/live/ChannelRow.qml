import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Kevora

// One channel of the live list: the logo (the television icon when there is none or it fails),
// the name on one line, the guide and favorite buttons, and the play badge. A click anywhere
// but on the two buttons plays the channel. The list keeps the keyboard focus; the row only
// shows which of its parts the keyboard is on.
T.AbstractButton {
    id: row
    objectName: "channelRow"

    property string name
    // The logo's address as the server gave it; empty when it gave none.
    property string logo
    // The keyboard is on this row: its `part` is marked.
    property bool current: false
    // 0: the row itself (play), 1: the guide button, 2: the favorite button.
    property int part: 0
    property bool divider: true
    // The fill of the play badge: the brand gradient, one for all the rows of a list.
    property Gradient badgeGradient

    signal guideClicked
    signal favoriteClicked

    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    implicitHeight: 80
    leftPadding: 16
    rightPadding: 16
    topPadding: 12
    bottomPadding: 12

    background: Item {
        Ripple {
            anchors.fill: parent
            // The wave stays inside the row.
            clip: visible
            pressed: row.pressed
            anchor: row
            active: row.down || row.hovered
            color: row.Material.rippleColor
        }

        Rectangle {
            objectName: "rowMark"
            anchors.fill: parent
            anchors.margins: 2
            radius: 6
            color: "transparent"
            border.width: KevoraTheme.inputFocusLineWidth
            border.color: KevoraTheme.primary
            visible: row.current && row.part === 0
        }

        Rectangle {
            objectName: "divider"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: Qt.rgba(1, 1, 1, 0.1)
            visible: row.divider
        }
    }

    contentItem: RowLayout {
        spacing: 12

        Rectangle {
            objectName: "logoSquare"
            Layout.preferredWidth: 56
            Layout.preferredHeight: 56
            radius: 10
            color: KevoraTheme.surface

            RemoteImage {
                objectName: "logo"
                anchors.fill: parent
                radius: 10
                url: row.logo
                fallbackGlyph: KevoraIcons.television
                fallbackSize: 28
                fallbackColor: KevoraTheme.primary
            }
        }

        Text {
            objectName: "channelName"
            Layout.fillWidth: true
            text: row.name
            color: "white"
            font.pixelSize: 16
            font.weight: Font.DemiBold
            maximumLineCount: 1
            elide: Text.ElideRight
        }

        RowIconButton {
            objectName: "guideButton"
            glyph: KevoraIcons.calendarNote
            glyphColor: KevoraTheme.mutedText
            tip: qsTr("EPG")
            marked: row.current && row.part === 1
            onClicked: row.guideClicked()
        }

        RowIconButton {
            objectName: "favoriteButton"
            glyph: KevoraIcons.heartOutline
            glyphColor: "#E93FD8"
            tip: qsTr("Favorite")
            marked: row.current && row.part === 2
            onClicked: row.favoriteClicked()
        }

        PlayBadge {
            objectName: "playBadge"
            gradient: row.badgeGradient
            Layout.leftMargin: 4
        }
    }
}
