import QtQuick
import QtQuick.Controls
import Kevora

// The streams started most recently, newest first, each with the local time it was started. A
// row plays its stream again without changing the list; the bin in the title bar clears the
// whole list at once, and the list loads again.
CatalogueScreen {
    id: screen
    objectName: "recentScreen"

    title: qsTr("Recent")

    titleActions: ToolButton {
        objectName: "clearHistoryButton"
        Accessible.name: qsTr("Clear history")
        ToolTip.text: qsTr("Clear history")
        ToolTip.visible: hovered || visualFocus
        ToolTip.delay: 500
        contentItem: MaterialIcon {
            glyph: KevoraIcons.deleteOutline
        }
        onClicked: source.clear()
    }

    RecentListSource {
        id: source
        objectName: "recentSource"
        shown: screen.shown
        onPlayRequested: (title, url) => Routes.open(screen, "player", { title: title, url: url })
    }

    StateView {
        anchors.fill: parent
        focus: true
        request: source
        list: entries
        empty: source.model.count === 0
        // A list that cannot be read looks like no list at all.
        emptyText: qsTr("You haven't watched anything yet")
        failureText: emptyText
        failureColor: KevoraTheme.mutedText

        ListView {
            id: entries
            objectName: "recentList"
            anchors.fill: parent
            focus: true
            activeFocusOnTab: true
            clip: true
            model: source.model
            keyNavigationEnabled: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Keys.onReturnPressed: source.play(currentIndex)
            Keys.onEnterPressed: source.play(currentIndex)

            delegate: ListEntryRow {
                required property int index
                required property string title
                required property string started

                width: ListView.view.width
                glyph: KevoraIcons.history
                glyphColor: "#00E0E6"
                text: title
                subtitle: started
                current: ListView.isCurrentItem && entries.activeFocus
                onClicked: {
                    entries.currentIndex = index;
                    entries.forceActiveFocus();
                    source.play(index);
                }

                rightPadding: 16

                MaterialIcon {
                    objectName: "playDecoration"
                    glyph: KevoraIcons.playCircleOutline
                    color: Qt.rgba(1, 1, 1, 0.8)
                }
            }
        }
    }
}
