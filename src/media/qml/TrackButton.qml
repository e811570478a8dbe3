import QtQuick

// A control-bar button that opens a track menu. Unlike the other buttons it can hold the keyboard
// focus: the view's Tab steps to it and Enter opens its menu; other keys go on to the view.
FocusScope {
    id: button

    property alias icon: face.icon
    property alias label: face.label
    property alias heading: menu.heading
    property var entries: []
    readonly property bool menuOpen: menu.visible
    signal picked(int id)
    // Tab or Backtab on the button: the view decides where the keyboard goes next.
    signal stepRequested(bool forward)

    function openMenu() {
        if (!menu.visible)
            menu.open()
    }

    implicitWidth: face.implicitWidth
    implicitHeight: face.implicitHeight

    Keys.onTabPressed: stepRequested(true)
    Keys.onBacktabPressed: stepRequested(false)
    Keys.onReturnPressed: openMenu()
    Keys.onEnterPressed: openMenu()

    ControlButton {
        id: face
        anchors.fill: parent
        onClicked: {
            button.forceActiveFocus()
            button.openMenu()
        }
    }

    // Where the keyboard is.
    Rectangle {
        anchors.fill: parent
        anchors.margins: -2
        radius: width / 2
        color: "transparent"
        border.color: "white"
        border.width: 2
        visible: button.activeFocus && !menu.opened
    }

    TrackMenu {
        id: menu
        objectName: button.objectName + "Menu"
        entries: button.entries
        x: Math.min(0, button.width - width)
        y: -height - 8
        onPicked: id => button.picked(id)
        onClosed: if (button.visible) button.forceActiveFocus()
    }
}
