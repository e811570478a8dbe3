import QtQuick
import QtQuick.Controls
import Kevora

// The body of a screen that follows its request (a ScreenRequest): a centred spinner while the
// request runs (with its progress text below, when it has one), the failure's sentence in red in place of the content, a centred muted text when
// there is nothing to show, and otherwise the content (its default children).
//
// With `list` set (the ListView or GridView it holds), each new set of rows (a new search, the
// list arriving) starts with the first row current, so Enter opens it at once. Keys the list
// leaves alone: Up (from its first row) goes back to the search field, and typed text starts a
// search there.
FocusScope {
    id: view

    property ScreenRequest request: null
    // Nothing to show once ready (no rows pass the search, say).
    property bool empty: false
    property string emptyText
    property string failureText: request ? request.errorText : ""
    property color failureColor: KevoraTheme.errorText
    property SearchField searchField: null
    property Item list: null
    default property alias content: holder.data

    readonly property bool loading: request !== null && request.state === ScreenRequest.Loading
    readonly property bool failed: request !== null && request.state === ScreenRequest.Failed
    readonly property bool showsContent: !loading && !failed && !empty

    function _firstRowCurrent() {
        if (list)
            list.currentIndex = list.count > 0 ? 0 : -1;
    }

    Connections {
        target: view.list ? view.list.model : null
        ignoreUnknownSignals: true
        // After the view has taken in the new rows.
        function onModelReset() {
            Qt.callLater(view._firstRowCurrent);
        }
    }

    // The view may count its new rows only after the call above ran (and found none): the first
    // row becomes current as soon as there is one, before any key can reach the list.
    Connections {
        target: view.list
        ignoreUnknownSignals: true
        function onCountChanged() {
            if (view.list.count > 0 && view.list.currentIndex < 0)
                view.list.currentIndex = 0;
        }
    }

    // What the request has to say about its result (some of it missing) reaches the user as a
    // notice.
    Connections {
        target: view.request
        ignoreUnknownSignals: true
        function onNoticeRequested(text) {
            Notices.show(text);
        }
    }

    Keys.onUpPressed: event => {
        if (searchField) {
            event.accepted = true;
            searchField.forceActiveFocus();
        } else {
            event.accepted = false;
        }
    }
    Keys.onPressed: event => {
        if (searchField)
            searchField.takeTyping(event);
    }

    // Hidden by opacity rather than visibility, so that the list keeps the focus while it has
    // nothing to show.
    Item {
        id: holder
        anchors.fill: parent
        opacity: view.showsContent ? 1 : 0
    }

    BusyIndicator {
        id: spinner
        objectName: "stateSpinner"
        anchors.centerIn: parent
        running: view.loading
        visible: view.loading
    }

    Text {
        objectName: "stateProgress"
        anchors { top: spinner.bottom; topMargin: 12; horizontalCenter: parent.horizontalCenter }
        visible: view.loading && text.length > 0
        text: view.request ? view.request.progressText : ""
        color: KevoraTheme.mutedText
        font.pixelSize: 16
    }

    Text {
        objectName: "stateMessage"
        anchors.centerIn: parent
        width: Math.max(0, parent.width - 48)
        visible: !view.loading && (view.failed || view.empty)
        text: view.failed ? view.failureText : view.emptyText
        color: view.failed ? view.failureColor : KevoraTheme.mutedText
        font.pixelSize: 16
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
}
