import QtQuick
import QtQuick.Controls
import Kevora

// One series: its cover, name and plot, then its episodes season by season under "Season N"
// headers (seasons in numeric order, season 0 first). An episode is played once it is recorded
// in the recent list as "<series> - <episode>", and only while this screen is still open. Works
// from the series entry alone, as a grid or the favorites list it.
CatalogueScreen {
    id: screen
    objectName: "seriesDetailsScreen"

    required property account account
    required property streamItem series

    title: series.name

    function _play(row) {
        actions.playEpisode(screen.series, source.model.episode(row));
    }

    SeriesDetailsSource {
        id: source
        objectName: "seriesDetailsSource"
        account: screen.account
        series: screen.series
    }

    CatalogueActions {
        id: actions
        objectName: "episodeActions"
        account: screen.account
        screenOpen: screen.shown
        onPlayerReady: (title, url, resumeKey) => Routes.open(screen, "player", {
            title: title, url: url, account: screen.account, resumeKey: resumeKey })
    }

    StateView {
        anchors.fill: parent
        focus: true
        request: source
        list: episodes

        ListView {
            id: episodes
            objectName: "episodeList"
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            bottomMargin: 16
            focus: true
            activeFocusOnTab: true
            clip: true
            model: source.model
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Keys.onReturnPressed: screen._play(currentIndex)
            Keys.onEnterPressed: screen._play(currentIndex)

            // Until the user scrolls, the list starts at its top however the header grows (the
            // plot wrapping, the cover left out).
            property bool scrolledByUser: false
            onMovementStarted: scrolledByUser = true

            header: SeriesHeader {
                width: episodes.width
                topPadding: 16
                name: source.name
                cover: source.cover
                plot: source.plot
                onHeightChanged: {
                    if (!episodes.scrolledByUser)
                        Qt.callLater(episodes.positionViewAtBeginning);
                }
            }

            section.property: "seasonTitle"
            section.delegate: Item {
                required property string section

                width: episodes.width
                height: seasonHeader.implicitHeight + 2 * 10

                GradientText {
                    id: seasonHeader
                    objectName: "seasonHeader"
                    y: 10
                    text: parent.section
                    size: 20
                }
            }

            delegate: EpisodeCard {
                required property int index
                required title
                required subtitle

                width: episodes.width
                current: ListView.isCurrentItem && episodes.activeFocus
                onClicked: {
                    episodes.currentIndex = index;
                    episodes.forceActiveFocus();
                    screen._play(index);
                }
            }

            footer: Item {
                width: episodes.width
                height: episodes.count === 0 ? noEpisodes.implicitHeight + 2 * 24 : 0

                Text {
                    id: noEpisodes
                    objectName: "noEpisodes"
                    anchors.centerIn: parent
                    width: parent.width - 2 * 24
                    visible: episodes.count === 0
                    text: qsTr("No episodes available")
                    color: KevoraTheme.mutedText
                    font.pixelSize: 16
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
