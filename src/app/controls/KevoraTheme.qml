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
    readonly property color errorText: "#FF5252"
    readonly property color surfaceText: "#E6E8F2"

    readonly property int titleSize: 20
    readonly property int inputRadius: 14
    readonly property int cardRadius: 20

    // Text inputs: the line that marks the focused input.
    readonly property color inputFocusLine: primary
    readonly property real inputFocusLineWidth: 1.6

    // Evenly spaced stops, first to last.
    readonly property var backgroundStops: ["#071633", "#040B24", "#12082E"]
    readonly property var brandStops: ["#00E0E6", "#2D9CDB", "#B14BF4", "#E93FD8"]
    readonly property color brandShadow: Qt.rgba(0xB1 / 255, 0x4B / 255, 0xF4 / 255, 0.45)

    // Home tiles.
    readonly property var liveTvStops: ["#00D68F", "#0095FF", "#7B2FF7"]
    readonly property var moviesStops: ["#FF416C", "#FF4B2B", "#FFA62B"]
    readonly property var seriesStops: ["#B14BF4", "#6A5CFF", "#2D9CDB"]
    readonly property color smallTile: "#5E8C7B"
    readonly property color tileShadow: Qt.rgba(0, 0, 0, 0.35)
}
