pragma Singleton
import QtQuick

// The app's colours and brand gradients, in one place for every screen.
QtObject {
    readonly property color seed: "#B14BF4"
    readonly property color primary: "#00E0E6"
    readonly property color secondary: "#B14BF4"
    readonly property color surface: "#0A183A"
    readonly property color screenBackground: "#040B24"
    readonly property color mutedText: "#9FB0D0"
    readonly property color errorText: "#FF6B7A"
    readonly property color surfaceText: "#E6E8F2"

    readonly property int titleSize: 20
    readonly property int inputRadius: 14
    readonly property int cardRadius: 20

    // Evenly spaced stops, first to last.
    readonly property var backgroundStops: ["#071633", "#040B24", "#12082E"]
    readonly property var brandStops: ["#00E0E6", "#2D9CDB", "#B14BF4", "#E93FD8"]
}
