import QtQuick
import QtQuick.Controls
import Kevora

// What every catalogue screen is built on: the title bar with the back button, and under it the
// screen's body (its default children) on the gradient background. Escape, and Backspace outside
// a text field, go back; coming back to the screen gives the focus back to where it was.
FocusScope {
    id: screen

    // True while the screen is on its navigation stack, also when another screen covers it; false
    // from the moment it goes back. A step that ends after that opens nothing from it.
    readonly property alias shown: presence.shown

    property string title
    property bool centerTitle: false
    // Buttons at the end of the title bar.
    property alias titleActions: bar.actions

    function goBack() {
        Routes.back(screen);
    }

    StackView.onActivated: screen.forceActiveFocus()
    // Going back takes the screen off the stack before its exit begins; being covered does not.
    StackView.onDeactivating: {
        const stack = screen.StackView.view;
        if (!stack || stack.get(screen.StackView.index) !== screen)
            presence.shown = false;
    }
    StackView.onRemoved: presence.shown = false

    QtObject {
        id: presence
        property bool shown: true
    }

    Keys.onEscapePressed: event => {
        event.accepted = true;
        screen.goBack();
    }
    // A text field takes its own Backspace, so this one comes from outside any.
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Backspace || event.key === Qt.Key_Back) {
            event.accepted = true;
            screen.goBack();
        }
    }

    Rectangle {
        anchors.fill: parent
        color: KevoraTheme.screenBackground
    }

    TitleBar {
        id: bar
        objectName: "screenTitleBar"
        anchors.left: parent.left
        anchors.right: parent.right
        title: screen.title
        centerTitle: screen.centerTitle
        onBackRequested: screen.goBack()
    }

    GradientBackground {
        id: body
        objectName: "screenBody"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }

    default property alias content: body.data
}
