import QtQuick
import QtQuick.Controls
import Kevora

// Shows the loading view while the stored account is read, then hands its route in the
// navigation stack to the sign-in or the home screen.
Item {
    id: flow
    objectName: "accountFlow"

    property bool handedOver: false
    // A shown window draws the loading view before the chosen screen is built: building that
    // screen takes a while, and the window would stay blank all that time.
    property bool viewDrawn: false
    readonly property bool waitsForDrawing: !viewDrawn && flow.Window.window !== null
                                            && flow.Window.window.visible

    function showChosenScreen() {
        const stack = flow.StackView.view;
        if (handedOver || !stack || waitsForDrawing
                || controller.stage === AccountFlowController.Loading)
            return;
        handedOver = true;
        if (controller.stage === AccountFlowController.Home)
            stack.replace(flow, Qt.resolvedUrl("screens/HomeScreen.qml"),
                          { account: controller.account }, StackView.Immediate);
        else
            stack.replace(flow, Qt.resolvedUrl("screens/LoginScreen.qml"), {}, StackView.Immediate);
    }

    // The stack must have finished taking this route before it can be replaced.
    StackView.onActivated: Qt.callLater(showChosenScreen)

    Connections {
        target: flow.Window.window
        enabled: !flow.viewDrawn

        function onFrameSwapped() {
            flow.viewDrawn = true;
            Qt.callLater(flow.showChosenScreen);
        }
    }

    AccountFlowController {
        id: controller
        Component.onCompleted: start()
        onStageChanged: Qt.callLater(flow.showChosenScreen)
    }

    LoadingView {
        anchors.fill: parent
    }
}
