import QtQuick
import Kevora

// One small sample of each kind of drawing the first screens use, placed left of the window where
// nobody sees it. The first time the renderer draws a kind, it prepares that kind's shader (with
// software OpenGL: fetches and links its compiled code), which for a whole screen takes longer
// than drawing it. The root shows these samples for one frame while the first screen is built,
// so that the render thread prepares them meanwhile instead of after.
Item {
    id: samples

    // On the UI thread once the frame that holds the samples has been synchronised.
    signal taken

    x: -64
    width: 48
    height: 48

    FrameTakenNotice {
        onTaken: samples.taken()
    }

    // The screen backgrounds: a plain colour and a gradient, both opaque.
    Rectangle {
        width: 8
        height: 8
        color: KevoraTheme.screenBackground
    }

    Rectangle {
        y: 8
        width: 8
        height: 8
        gradient: Gradient {
            GradientStop { position: 0; color: KevoraTheme.backgroundStops[0] }
            GradientStop { position: 1; color: KevoraTheme.backgroundStops[2] }
        }
    }

    // Rounded panels and inputs: smoothed edges, plain, outlined and in the brand gradient.
    Rectangle {
        x: 8
        width: 8
        height: 8
        radius: 3
        color: KevoraTheme.surface
    }

    Rectangle {
        x: 8
        y: 8
        width: 8
        height: 8
        radius: 3
        color: KevoraTheme.surface
        border.color: KevoraTheme.inputFocusLine
        border.width: 1
    }

    Rectangle {
        x: 8
        y: 16
        width: 8
        height: 8
        radius: 3
        gradient: BrandGradient {}
    }

    // Shadows and tiles: meshes of coloured vertices.
    SoftShadow {
        x: 16
        width: 8
        height: 8
        color: KevoraTheme.tileShadow
        glowRadius: 4
        cornerRadius: 6
    }

    DiagonalGradientPanel {
        x: 16
        y: 16
        width: 8
        height: 8
        radius: 3
        colors: KevoraTheme.liveTvStops
    }

    // Text and icons.
    Text {
        x: 24
        text: "K"
        color: KevoraTheme.mutedText
        font.pixelSize: 12
    }

    MaterialIcon {
        x: 24
        y: 16
        glyph: KevoraIcons.server
        size: 12
    }

    // Pictures painted into textures of their own, as the brand title and the rounded icon are.
    GradientText {
        x: 32
        text: "K"
        size: 12
    }
}
