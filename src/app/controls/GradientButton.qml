import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Kevora

// The primary action button: brand gradient, rounded, with a soft violet shadow. While `busy`
// it shows a spinner instead of its label. It reacts (tap, hover, keyboard) only while it has a
// handler and is not busy; its look is otherwise the same in every state.
T.AbstractButton {
    id: control

    property string label
    // What a tap does; null leaves the button inert.
    property var handler: null
    // Set by the owner while the action that the button started is running.
    property bool busy: false

    readonly property int cornerRadius: 14

    enabled: typeof handler === "function" && !busy
    // No hover tracking at all while inert, so no highlight can show.
    hoverEnabled: enabled
    focusPolicy: Qt.StrongFocus
    topPadding: 16
    bottomPadding: 16
    leftPadding: 0
    rightPadding: 0

    implicitWidth: implicitContentWidth + 48
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    onClicked: handler()
    // Enter and Return activate a focused button as Space does.
    Keys.onReturnPressed: event => activate(event)
    Keys.onEnterPressed: event => activate(event)

    function activate(event) {
        event.accepted = true;
        control.clicked();
    }

    background: Item {
        // The shadow of the rounded face, worked out in one pass rather than by blurring a copy.
        SoftShadow {
            anchors.fill: face
            anchors.topMargin: 6
            anchors.bottomMargin: -6
            color: KevoraTheme.brandShadow
            glowRadius: 18
            cornerRadius: control.cornerRadius + glowRadius
        }

        Rectangle {
            id: face
            anchors.fill: parent
            radius: control.cornerRadius
            gradient: BrandGradient {}
        }

        Ripple {
            anchors.fill: parent
            clipRadius: control.cornerRadius
            pressed: control.pressed
            anchor: control
            active: control.enabled && (control.down || control.visualFocus || control.hovered)
            color: control.Material.rippleColor
        }
    }

    contentItem: Item {
        implicitWidth: caption.implicitWidth
        // The spinner's box and the label share one height, so switching between them never
        // moves anything.
        implicitHeight: Math.max(caption.implicitHeight, busyMark.height)

        Text {
            id: caption
            objectName: "label"
            anchors.centerIn: parent
            visible: !control.busy
            text: control.label
            color: "white"
            font.pixelSize: 17
            font.weight: Font.Bold
        }

        // Made only while busy: a hidden spinner would still cost the window's first screen a
        // layer of its own and a second frame.
        Loader {
            id: busyMark
            objectName: "spinner"
            anchors.centerIn: parent
            width: 22
            height: 22
            visible: control.busy
            active: control.busy
            // By its address, so that the first screen does not load the shapes module it uses.
            source: "Spinner.qml"
            onLoaded: {
                item.color = "white";
                item.strokeWidth = 2.5;
            }
        }
    }
}
