import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kevora

// The hub after sign-in: header with clock and log-out, the six tiles, and a footer naming the
// server and the signed-in user. Log-out puts a fresh sign-in screen in its place.
GradientBackground {
    id: screen
    objectName: "homeScreen"

    required property account account

    function _go(kind) {
        Routes.open(screen, "categories", { account: screen.account, kind: kind });
    }

    function _soon() {
        Notices.show(qsTr("Coming soon in v2"));
    }

    function _contactUs() {
        controller.contactUs();
    }

    function _open(destination) {
        switch (destination) {
        case "live":
            _go(SectionKind.Live);
            break;
        case "movies":
            _go(SectionKind.Movies);
            break;
        case "series":
            _go(SectionKind.Series);
            break;
        case "favorites":
            Routes.open(screen, "favorites", { account: screen.account });
            break;
        case "recent":
            Routes.open(screen, "recent", {});
            break;
        case "settings":
            _soon();
            break;
        }
    }

    HomeController {
        id: controller
        account: screen.account
        onLoggedOut: Routes.replace(screen, "signIn", {})
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        HomeHeader {
            Layout.fillWidth: true
            clock: controller.clock
            canLogOut: !controller.loggingOut
            onLogOutRequested: controller.logOut()
        }

        HomeTiles {
            objectName: "tileArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
            onChosen: destination => screen._open(destination)
        }

        HomeFooter {
            Layout.fillWidth: true
            serverUrl: screen.account.serverUrl
            accountLine: controller.accountLine
            onContactRequested: screen._contactUs()
        }
    }
}
