import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kevora

// A screen's title bar: transparent, flat, the title in white 20/700 (at the start, or centred
// on the bar), a back button when the screen can go back, and room for actions at the end.
Item {
    id: bar

    property string title
    property bool showBack: true
    property bool centerTitle: false
    default property alias actions: actionRow.data

    signal backRequested

    implicitHeight: 56

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: bar.showBack ? 4 : 16
        anchors.rightMargin: 8
        spacing: 4

        ToolButton {
            id: backButton
            objectName: "backButton"
            visible: bar.showBack
            Accessible.name: qsTr("Back")
            contentItem: MaterialIcon {
                glyph: KevoraIcons.back
            }
            onClicked: bar.backRequested()
        }

        // The title's place in the row.
        Item {
            id: titleSpace
            Layout.fillWidth: true
            Layout.fillHeight: true
        }

        Row {
            id: actionRow
            spacing: 4
        }
    }

    Text {
        id: titleText
        objectName: "titleText"
        // Centred on the whole bar, never over what stands on either side of it.
        readonly property real startSide: row.x + titleSpace.x
        readonly property real endSide: bar.width - startSide - titleSpace.width
        readonly property real centredRoom: bar.width - 2 * Math.max(startSide, endSide)
        x: bar.centerTitle ? (bar.width - width) / 2 : startSide
        width: bar.centerTitle ? Math.max(0, Math.min(implicitWidth, centredRoom))
                               : titleSpace.width
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: bar.centerTitle ? Text.AlignHCenter : Text.AlignLeft
        text: bar.title
        color: "white"
        font.pixelSize: KevoraTheme.titleSize
        font.weight: Font.Bold
        elide: Text.ElideRight
    }
}
