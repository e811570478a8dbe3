import QtQuick
import QtQuick.Controls
import Kevora

// The short programme guide of one live channel: one card per programme in the order received,
// the one on air marked "NOW". It only reads: the cards take no clicks, and Up and Down scroll.
CatalogueScreen {
    id: screen
    objectName: "epgScreen"

    required property account account
    required property streamItem channel

    title: qsTr("EPG - ") + channel.name

    GuideSource {
        id: source
        objectName: "guideSource"
        account: screen.account
        channel: screen.channel
    }

    StateView {
        anchors.fill: parent
        focus: true
        request: source
        empty: source.model.count === 0
        emptyText: qsTr("No EPG data available")
        failureText: qsTr("EPG is not available for this channel") + "\n" + source.errorText
        failureColor: KevoraTheme.mutedText
        list: guide

        ListView {
            id: guide
            objectName: "guideList"
            anchors.fill: parent
            focus: true
            activeFocusOnTab: true
            clip: true
            model: source.model
            spacing: 10
            topMargin: 12
            bottomMargin: 16
            keyNavigationEnabled: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            // "onAir" is judged when a card is built; it does not follow the clock.
            delegate: GuideCard {
                required title
                required description
                required startText
                required endText
                required onAir

                x: 16
                width: ListView.view.width - 32
                current: ListView.isCurrentItem && guide.activeFocus
            }
        }
    }
}
