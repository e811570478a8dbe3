import QtQuick

// The reference: a grid of the poster grid's geometry whose tiles are a rounded rectangle and a
// name, with nothing fetched. Flicked the same way, it shows what the scene graph and the
// software renderer cost by themselves.
Rectangle {
    id: root
    color: "#040B24"

    readonly property int columns: width > 1100 ? 6 : width > 800 ? 5 : width > 550 ? 4 : 3
    readonly property real tileWidth: (width - 32 - (columns - 1) * 14) / columns
    readonly property real tileHeight: tileWidth / 0.62

    GridView {
        objectName: "plainGridView"
        x: 16
        y: 120
        width: cellWidth * root.columns + 1
        height: root.height - y
        cellWidth: root.tileWidth + 14
        cellHeight: root.tileHeight + 14
        topMargin: 16
        clip: true
        reuseItems: true
        model: 100000

        delegate: Item {
            required property int index
            width: root.tileWidth
            height: root.tileHeight

            Rectangle {
                width: parent.width
                height: parent.height - 8 - name.height
                radius: 16
                color: Qt.hsla((index * 0.137) % 1, 0.5, 0.5, 1)
            }

            Text {
                id: name
                y: parent.height - height
                width: parent.width
                text: "Movie number " + index
                color: "white"
                font.pixelSize: 14
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
    }
}
