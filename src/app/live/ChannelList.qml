import QtQuick
import QtQuick.Controls
import Kevora

// The rows of the live channels screen, built only as they scroll into view, with the keyboard
// moving through the rows and through the parts of the current row: the row itself (play), its
// "EPG" button and its "Favorite" button.
ListView {
    id: list

    // The part of the current row the keyboard is on: 0 the row, 1 "EPG", 2 "Favorite".
    property int part: 0
    readonly property int lastPart: 2
    // One brand gradient for the play badges of all rows.
    readonly property Gradient badgeGradient: BrandGradient {}

    signal playRequested(int row)
    signal guideRequested(int row)
    signal favoriteRequested(int row)

    function act(row, onPart) {
        if (row < 0 || row >= count)
            return;
        if (onPart === 1)
            guideRequested(row);
        else if (onPart === 2)
            favoriteRequested(row);
        else
            playRequested(row);
    }

    // One step through the parts of the rows, in reading order; false at either end of the list.
    function step(forward) {
        if (forward && part < lastPart) {
            part += 1;
        } else if (!forward && part > 0) {
            part -= 1;
        } else if (forward && currentIndex < count - 1) {
            currentIndex += 1;
            part = 0;
        } else if (!forward && currentIndex > 0) {
            currentIndex -= 1;
            part = lastPart;
        } else {
            return false;
        }
        return true;
    }

    activeFocusOnTab: true
    clip: true
    keyNavigationEnabled: true
    boundsBehavior: Flickable.StopAtBounds
    reuseItems: true
    ScrollBar.vertical: ScrollBar {}

    onCountChanged: part = 0

    Keys.onReturnPressed: act(currentIndex, part)
    Keys.onEnterPressed: act(currentIndex, part)
    Keys.onLeftPressed: event => {
        event.accepted = part > 0;
        if (event.accepted)
            part -= 1;
    }
    Keys.onRightPressed: event => {
        event.accepted = part < lastPart;
        if (event.accepted)
            part += 1;
    }
    // Past either end, Tab moves on to the screen's other controls.
    Keys.onTabPressed: event => event.accepted = step(true)
    Keys.onBacktabPressed: event => event.accepted = step(false)
    Keys.onPressed: event => {
        if ((event.modifiers & Qt.ControlModifier) === 0 || currentIndex < 0)
            return;
        if (event.key === Qt.Key_E) {
            event.accepted = true;
            guideRequested(currentIndex);
        } else if (event.key === Qt.Key_D) {
            event.accepted = true;
            favoriteRequested(currentIndex);
        }
    }

    delegate: ChannelRow {
        id: row

        required property int index
        required property var model

        name: model.name
        logo: model.icon
        width: ListView.view.width
        current: ListView.isCurrentItem && list.activeFocus
        part: list.part
        divider: index < list.count - 1
        badgeGradient: list.badgeGradient
        onClicked: {
            list.currentIndex = index;
            list.part = 0;
            list.forceActiveFocus();
            list.playRequested(index);
        }
        onGuideClicked: {
            list.currentIndex = index;
            list.guideRequested(index);
        }
        onFavoriteClicked: {
            list.currentIndex = index;
            list.favoriteRequested(index);
        }
    }
}
