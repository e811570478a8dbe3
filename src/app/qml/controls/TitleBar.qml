import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kevora

// A screen's title bar: transparent, flat, the title in white 20/700, a back button when the
// screen can go back, and room for actions at the end.
Item {
    id: bar

    property string title
    property bool showBack: true
    default property alias actions: actionRow.data

    signal backRequested

    implicitHeight: 56

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: bar.showBack ? 4 : 16
        anchors.rightMargin: 8
        spacing: 4

        ToolButton {
            visible: bar.showBack
            Accessible.name: qsTr("Back")
            contentItem: MaterialIcon {
                glyph: KevoraIcons.back
            }
            onClicked: bar.backRequested()
        }

        Text {
            Layout.fillWidth: true
            text: bar.title
            color: "white"
            font.pixelSize: KevoraTheme.titleSize
            font.weight: Font.Bold
            elide: Text.ElideRight
        }

        Row {
            id: actionRow
            spacing: 4
        }
    }
}
