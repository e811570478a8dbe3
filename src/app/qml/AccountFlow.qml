import QtQuick
import QtQuick.Controls
import Kevora

// Shows the loading view while the stored account is read, then sign-in or home in its place.
Item {
    id: flow
    objectName: "accountFlow"

    AccountFlowController {
        id: controller
        Component.onCompleted: start()
    }

    Loader {
        anchors.fill: parent
        sourceComponent: {
            switch (controller.stage) {
            case AccountFlowController.SignIn:
                return signIn;
            case AccountFlowController.Home:
                return home;
            default:
                return loading;
            }
        }
    }

    Component {
        id: loading
        LoadingView {}
    }
    Component {
        id: signIn
        LoginScreen {}
    }
    Component {
        id: home
        HomeScreen {
            account: controller.account
        }
    }
}
