import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kevora

// The home header: logo, the brand title, the clock and the log-out button.
Item {
    id: header

    property string clock
    property bool canLogOut: true

    signal logOutRequested

    implicitHeight: 76

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 12
        spacing: 12

        RoundedImage {
            objectName: "appLogo"
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            radius: 12
            source: AppAssets.appIcon
        }

        GradientText {
            objectName: "homeTitle"
            text: "KEVORA"
            size: 24
        }

        Item {
            Layout.fillWidth: true
        }

        Text {
            objectName: "clock"
            text: header.clock
            color: KevoraTheme.mutedText
            font.pixelSize: 15
        }

        ToolButton {
            objectName: "logOutButton"
            enabled: header.canLogOut
            Accessible.name: qsTr("Log out")
            ToolTip.visible: hovered
            ToolTip.delay: 500
            ToolTip.text: qsTr("Log out")
            contentItem: MaterialIcon {
                glyph: KevoraIcons.logout
            }
            onClicked: header.logOutRequested()
        }
    }
}
