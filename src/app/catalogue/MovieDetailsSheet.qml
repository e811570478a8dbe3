import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtQuick.Window
import Kevora

// The details of one movie in a sheet that rises from the bottom edge over its screen: the
// poster (only when the movie has one, and left out when it cannot be loaded), the name,
// "▶  Play" and "Add to favorites". A tap outside, a drag down, Escape or back closes it without
// any action. The sheet only asks; its screen acts and closes it once the action is done.
Drawer {
    id: sheet
    objectName: "movieSheet"

    required property streamItem item

    signal playRequested
    signal favoriteRequested

    edge: Qt.BottomEdge
    modal: true
    // Closed by a drag, never opened by one.
    dragMargin: 0
    focus: true
    // As wide as the window; its content keeps to a comfortable reading width, centred.
    width: parent ? parent.Window.width : 0
    height: content.implicitHeight + 2 * 20
    topPadding: 20
    bottomPadding: 20
    leftPadding: 20
    rightPadding: 20

    background: Rectangle {
        color: KevoraTheme.surface
        radius: KevoraTheme.cardRadius
        // Square corners at the bottom edge.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
    }

    onOpened: playButton.forceActiveFocus()

    contentItem: FocusScope {
        implicitHeight: content.implicitHeight

        // Back closes the sheet as Escape does.
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Back || event.key === Qt.Key_Backspace) {
                event.accepted = true;
                sheet.close();
            }
        }

        ColumnLayout {
            id: content
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, 600)
            spacing: 0

            FittedPoster {
                id: poster
                objectName: "sheetPoster"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: implicitWidth
                Layout.preferredHeight: implicitHeight
                // A movie without a poster shows none, not even the blank space.
                visible: sheet.item.icon.length > 0 && !failed
                url: sheet.item.icon
                pictureHeight: 180
                maxWidth: content.width
                radius: 14
            }

            Item { Layout.preferredHeight: 14 }

            Text {
                objectName: "sheetName"
                Layout.fillWidth: true
                text: sheet.item.name
                color: "white"
                font.pixelSize: 19
                font.weight: Font.Bold
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }

            Item { Layout.preferredHeight: 18 }

            GradientButton {
                id: playButton
                objectName: "playButton"
                Layout.fillWidth: true
                label: qsTr("\u25B6  Play")
                handler: () => sheet.playRequested()
                KeyNavigation.down: favoriteButton
                KeyNavigation.tab: favoriteButton
            }

            Item { Layout.preferredHeight: 10 }

            Button {
                id: favoriteButton
                objectName: "favoriteButton"
                Layout.alignment: Qt.AlignHCenter
                flat: true
                focusPolicy: Qt.StrongFocus
                KeyNavigation.up: playButton
                KeyNavigation.tab: playButton
                Keys.onReturnPressed: event => { event.accepted = true; clicked(); }
                Keys.onEnterPressed: event => { event.accepted = true; clicked(); }
                onClicked: sheet.favoriteRequested()
                contentItem: Row {
                    spacing: 8
                    MaterialIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: KevoraIcons.heartOutline
                        color: "#E93FD8"
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Add to favorites")
                        color: KevoraTheme.primary
                        font.pixelSize: 15
                        font.weight: Font.Medium
                    }
                }
            }
        }
    }
}
