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
    property string fallbackGlyph: KevoraIcons.television
    property real fallbackSize: 24
    property color fallbackColor: KevoraTheme.primary
    property alias fillMode: picture.fillMode
    // Rounded corners (drawn on the hardware scene graph only).
    property real radius: 0

    readonly property url address: RemoteImages.address(url)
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
        source: control.width > 0 || control.height > 0 ? control.address : ""
        sourceSize: Qt.size(Math.ceil(control.width), Math.ceil(control.height))
        asynchronous: true
        fillMode: Image.PreserveAspectFit
        smooth: true
        visible: control.loaded
        // The mask is made once there is a picture: a list that shows many at once does not pay
        // for it while they load.
        layer.enabled: control.radius > 0 && control.loaded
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
