import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Kevora

// One programme of the guide: start over end at the left, the title (two lines at most) and the
// description (two lines, only when there is one) in the middle, and the "NOW" pill at the right
// while it is on air. It reacts to no click.
Card {
    id: card
    objectName: "guideCard"

    property string title
    property string description
    property string startText
    property string endText
    property bool onAir: false
    // The keyboard is on this card.
    property bool current: false

    implicitHeight: content.implicitHeight + 28
    border.width: current ? KevoraTheme.inputFocusLineWidth : 0
    border.color: KevoraTheme.primary

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 14
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 14

        Text {
            objectName: "times"
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: Math.max(implicitWidth, 44)
            text: card.startText + "\n" + card.endText
            color: KevoraTheme.mutedText
            // Pixel sizes are whole numbers; a point size gives the half pixel.
            font.pointSize: 12.5 * 72 / (Screen.logicalPixelDensity > 0
                                         ? Screen.logicalPixelDensity * 25.4 : 96)
            lineHeight: 1.2
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 4

            Text {
                objectName: "programmeTitle"
                Layout.fillWidth: true
                text: card.title
                color: "white"
                font.pixelSize: 16
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }

            Text {
                objectName: "programmeDescription"
                Layout.fillWidth: true
                visible: card.description.length > 0
                text: card.description
                color: KevoraTheme.mutedText
                font.pixelSize: 14
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }

        NowPill {
            objectName: "nowPill"
            Layout.alignment: Qt.AlignVCenter
            visible: card.onAir
        }
    }
}
