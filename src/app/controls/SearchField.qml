import QtQuick
import Kevora

// The search box above a list: a magnifier, the hint while it is empty, the app's input look and
// no clear button. Reports every edit with the field's whole text; the owner never writes into
// it. It takes no focus on its own: a list under it hands it what the user types (takeTyping),
// and Down moves on to that list.
FocusScope {
    id: search

    property alias hint: input.placeholderText
    readonly property alias text: input.text
    // Where Down goes from the field: the list it searches.
    property Item list: null

    signal edited(string text)

    implicitHeight: input.implicitHeight + 8 + 4

    // Gives the field the text of a key pressed elsewhere (in the list), so that typing anywhere
    // searches. Takes printable text only; gives true when it took the key.
    function takeTyping(event) {
        const blocked = Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier;
        if ((event.modifiers & blocked) !== 0 || event.text.length === 0)
            return false;
        for (let i = 0; i < event.text.length; ++i) {
            const code = event.text.charCodeAt(i);
            if (code < 0x20 || code === 0x7f)
                return false;
        }
        input.forceActiveFocus();
        input.insert(input.length, event.text);
        input.cursorPosition = input.length;
        event.accepted = true;
        return true;
    }

    KevoraTextField {
        id: input
        objectName: "searchInput"
        x: 16
        y: 8
        width: search.width - 32
        focus: true
        iconGlyph: KevoraIcons.search
        inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
        onTextChanged: search.edited(text)
        Keys.onDownPressed: event => {
            if (search.list && search.list.visible) {
                event.accepted = true;
                search.list.forceActiveFocus();
            } else {
                event.accepted = false;
            }
        }
    }
}
