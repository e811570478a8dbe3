import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kevora

// The home footer: the server address as stored (cut to fit), "Contact Us" and who is signed in.
// The address gives way first, so the link and the account line always stay whole.
Item {
    id: footer

    property string serverUrl
    property string accountLine

    signal contactRequested

    implicitHeight: 52

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        spacing: 12

        Text {
            objectName: "serverLine"
            Layout.fillWidth: true
            text: footer.serverUrl
            color: KevoraTheme.mutedText
            font.pixelSize: 13
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        ToolButton {
            objectName: "contactUsButton"
            onClicked: footer.contactRequested()
            contentItem: Row {
                spacing: 6
                MaterialIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: KevoraIcons.send
                    size: 15
                    color: KevoraTheme.mutedText
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Contact Us")
                    color: KevoraTheme.mutedText
                    font.pixelSize: 14
                }
            }
        }

        Text {
            objectName: "accountLine"
            text: footer.accountLine
            color: "white"
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
    }
}
