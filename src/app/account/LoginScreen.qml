import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Kevora

// Sign-in: server address, user name and password, verified with the server on "Sign In". On
// success the home screen takes this screen's place in the navigation stack.
GradientBackground {
    id: screen
    objectName: "loginScreen"

    function _login() {
        controller.signIn(serverField.text, usernameField.text, passwordField.text);
    }

    LoginController {
        id: controller
        objectName: "controller"
        onSignedIn: account => Routes.replace(screen, "home", { account: account })
    }

    Flickable {
        id: scroller
        objectName: "loginScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, form.implicitHeight + 2 * form.margin)
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: form
            objectName: "loginForm"

            readonly property int margin: 24

            width: Math.min(430, scroller.width - 2 * margin)
            x: (scroller.width - width) / 2
            y: Math.max(margin, (scroller.height - implicitHeight) / 2)
            spacing: 14

            RoundedImage {
                objectName: "appIcon"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 128
                height: 128
                radius: 24
                source: AppAssets.appIcon
            }

            GradientText {
                objectName: "title"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "KEVORA"
                size: 36
            }

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Sign in with Xtream Codes")
                color: KevoraTheme.mutedText
                font.pixelSize: 15
                wrapMode: Text.Wrap
            }

            Item {
                width: 1
                height: 10
            }

            KevoraTextField {
                id: serverField
                objectName: "serverField"
                width: parent.width
                label: qsTr("Server URL")
                placeholderText: "http://host:port"
                iconGlyph: KevoraIcons.server
                inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
            }

            KevoraTextField {
                id: usernameField
                objectName: "usernameField"
                width: parent.width
                label: qsTr("Username")
                iconGlyph: KevoraIcons.personOutline
                inputMethodHints: Qt.ImhNoAutoUppercase
            }

            KevoraTextField {
                id: passwordField
                objectName: "passwordField"
                width: parent.width
                label: qsTr("Password")
                iconGlyph: KevoraIcons.lockOutline
                echoMode: TextInput.Password
                passwordCharacter: "•"
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhSensitiveData
            }

            Text {
                objectName: "errorText"
                width: parent.width
                visible: controller.errorText.length > 0
                text: controller.errorText
                color: KevoraTheme.errorText
                font.pixelSize: 14
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }

            GradientButton {
                objectName: "signInButton"
                width: parent.width
                label: qsTr("Sign In")
                handler: screen._login
                busy: controller.busy
            }

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Or open an M3U file / link from the home screen after signing in")
                color: KevoraTheme.mutedText
                // Pixel sizes are whole numbers; a point size gives the half pixel.
                font.pointSize: 12.5 * 72 / (Screen.logicalPixelDensity > 0
                                             ? Screen.logicalPixelDensity * 25.4 : 96)
                wrapMode: Text.Wrap
            }
        }
    }
}
