import QtQuick
import Qt5Compat.GraphicalEffects as Effects
import Kevora

// An image named by a server: a channel logo, a poster, a cover. Only http and https addresses
// are fetched (anything else is never read), decoded at the size shown and kept in the disk
// cache. Nothing shows while it loads; the fallback glyph shows when the address is empty or
// refused, or the image fails. A failure prints nothing.
//
// Never give a server's address to a plain Image: it would read any scheme and print failures.
Item {
    id: control

    // The address as the server gave it; empty when it gave none.
    property string url
    // Whether to fetch it now. While false nothing is asked for and nothing shows (as while it
    // loads); the fallback still shows at once where there is no address to fetch.
    property bool fetch: true
    property string fallbackGlyph: KevoraIcons.television
    property real fallbackSize: 24
    property color fallbackColor: KevoraTheme.primary
    property alias fillMode: picture.fillMode
    // Rounded corners (a mask drawn on the hardware scene graph only, unless they come with the
    // decode).
    property real radius: 0
    // The size to decode at: the size shown unless set (a dimension of 0 follows the other, so
    // the picture keeps its own aspect ratio).
    property size decodeSize: Qt.size(Math.ceil(width), Math.ceil(height))

    // A picture cropped to its box (a fixed decode size, cropped to fill) gets its rounded
    // corners with the decode, so the scene draws it as it is; any other is masked as it is drawn.
    readonly property bool roundedInDecode: radius > 0 && width > 0
                                            && fillMode === Image.PreserveAspectCrop
                                            && decodeSize.width > 0 && decodeSize.height > 0
    readonly property url address: roundedInDecode
                                   ? RemoteImages.roundedAddress(url, radius / width)
                                   : RemoteImages.address(url)
    readonly property bool loaded: picture.status === Image.Ready && picture.implicitWidth > 0
    readonly property bool failed: address.toString().length === 0
                                   || picture.status === Image.Error
                                   || (picture.status === Image.Ready && picture.implicitWidth <= 0)

    implicitWidth: loaded ? picture.implicitWidth : 0
    implicitHeight: loaded ? picture.implicitHeight : 0

    Image {
        id: picture
        objectName: "picture"
        anchors.fill: parent
        // Asked for only once the size it is shown at is known, and decoded at that size.
        source: control.fetch && (control.width > 0 || control.height > 0) ? control.address : ""
        sourceSize: control.decodeSize
        asynchronous: true
        fillMode: Image.PreserveAspectFit
        smooth: true
        visible: control.loaded
        // The mask is made once there is a picture (a list that shows many at once does not pay
        // for it while they load), and only when the corners did not come with the decode.
        layer.enabled: control.radius > 0 && control.loaded && !control.roundedInDecode
                       && GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: Effects.OpacityMask {
            maskSource: Rectangle {
                width: picture.width
                height: picture.height
                radius: control.radius
            }
        }
    }

    MaterialIcon {
        objectName: "fallback"
        anchors.centerIn: parent
        visible: control.failed
        glyph: control.fallbackGlyph
        size: control.fallbackSize
        color: control.fallbackColor
    }
}
