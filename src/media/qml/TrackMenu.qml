import QtQuick
import QtQuick.Controls

// A list of tracks to choose from, opened above its button. Up and Down move, Enter or a click
// picks, Escape or a click elsewhere closes it; the keyboard then returns to the button.
Popup {
    id: menu

    // Maps with "id", "label" and "selected".
    property var entries: []
    property string heading
    signal picked(int id)

    padding: 6
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    implicitWidth: Math.max(220, Math.min(360, list.contentItem.childrenRect.width + 12))

    onAboutToShow: {
        let current = 0
        for (let i = 0; i < entries.length; ++i)
            if (entries[i].selected)
                current = i
        list.currentIndex = current
        list.forceActiveFocus()
    }

    function pick(index) {
        if (index < 0 || index >= entries.length)
            return
        menu.picked(entries[index].id)
        menu.close()
    }

    background: Rectangle {
        color: "#E6141A2A"
        radius: 8
        border.color: Qt.rgba(1, 1, 1, 0.16)
    }

    contentItem: Column {
        spacing: 2

        Text {
            text: menu.heading
            color: "#9FB0D0"
            font.pixelSize: 12
            font.bold: true
            leftPadding: 10
            topPadding: 4
            bottomPadding: 4
        }

        ListView {
            id: list
            objectName: "trackList"
            width: menu.availableWidth
            height: contentHeight
            interactive: false
            model: menu.entries
            keyNavigationEnabled: true
            highlightMoveDuration: 0

            Keys.onReturnPressed: menu.pick(currentIndex)
            Keys.onEnterPressed: menu.pick(currentIndex)
            Keys.onSpacePressed: menu.pick(currentIndex)

            delegate: Rectangle {
                id: row
                required property var modelData
                required property int index

                width: ListView.view.width
                height: 36
                radius: 6
                color: ListView.isCurrentItem ? Qt.rgba(1, 1, 1, 0.16)
                                              : hover.hovered ? Qt.rgba(1, 1, 1, 0.08)
                                                              : "transparent"

                HoverHandler { id: hover }

                Text {
                    id: mark
                    anchors.verticalCenter: parent.verticalCenter
                    x: 10
                    width: 20
                    text: row.modelData.selected ? "✓" : ""
                    color: "white"
                    font.pixelSize: 15
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: mark.right
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    text: row.modelData.label
                    elide: Text.ElideRight
                    color: "white"
                    font.pixelSize: 15
                }

                TapHandler {
                    onTapped: menu.pick(row.index)
                }
            }
        }
    }
}
