import QtQuick
import Kevora

// The top of a series' details: the cover (only when there is one and it loads), 14 below it
// the name, the plot in the muted colour 8 below that when there is one, and a gap of 10.
Column {
    id: header

    property string name
    // Addresses and texts as the server gave them; empty when it gave none.
    property string cover
    property string plot

    FittedPoster {
        objectName: "seriesCover"
        anchors.horizontalCenter: parent.horizontalCenter
        width: implicitWidth
        height: implicitHeight
        url: header.cover
        pictureHeight: 220
        maxWidth: header.width
        radius: 16
    }

    Item { width: 1; height: 14 }

    Text {
        objectName: "seriesName"
        width: header.width
        text: header.name
        color: "white"
        font.pixelSize: 22
        font.weight: Font.Bold
        wrapMode: Text.Wrap
    }

    Item { width: 1; height: 8; visible: plotText.visible }

    Text {
        id: plotText
        objectName: "seriesPlot"
        width: header.width
        visible: header.plot.length > 0
        text: header.plot
        color: KevoraTheme.mutedText
        font.pixelSize: 15
        lineHeight: 1.2
        wrapMode: Text.Wrap
    }

    Item { width: 1; height: 10 }
}
