import QtQuick
import Kevora

// A server's picture at a fixed height and at its own aspect ratio, never wider than
// `maxWidth` (scaled to cover and cropped when it would be), with rounded corners. It is blank
// at its full height while it loads, and takes no room at all once it has failed or when there
// is no address.
Item {
    id: control

    // The address as the server gave it.
    property string url
    property real pictureHeight: 180
    property real maxWidth: 0
    property real radius: 0

    readonly property bool loaded: picture.loaded
    readonly property bool failed: picture.failed
    // The picture's width over its height, known once it has loaded.
    readonly property real aspect: loaded && picture.implicitHeight > 0
                                   ? picture.implicitWidth / picture.implicitHeight : 0

    implicitWidth: aspect > 0 ? Math.min(pictureHeight * aspect, maxWidth) : 0
    implicitHeight: failed ? 0 : pictureHeight
    visible: !failed

    RemoteImage {
        id: picture
        objectName: "fittedPicture"
        // Its own height whatever room the item takes, so that leaving it out after a failure
        // does not ask again.
        width: control.width
        height: control.pictureHeight
        url: control.url
        radius: control.radius
        fillMode: Image.PreserveAspectCrop
        // Decoded once at the height shown, whatever width it then takes.
        decodeSize: Qt.size(0, Math.ceil(control.pictureHeight))
    }
}
