import QtQuick
import QtQuick.Controls
import Kevora

// Shows the loading view while the stored account is read, then hands its route in the
// navigation stack to the sign-in or the home screen.
Item {
    id: flow
    objectName: "accountFlow"

    property bool handedOver: false
    // A start usually has the stored account read before this flow comes on screen, and the
    // chosen screen is built at once. When the read is still running, the loading view is shown
    // and the window draws it before the chosen screen is built: building that screen takes a
    // while, and the window would show nothing new all that time.
    property bool loadingShown: false
    property bool viewDrawn: false
    readonly property bool waitsForDrawing: loadingShown && !viewDrawn
                                            && flow.Window.window !== null
                                            && flow.Window.window.visible

    function showChosenScreen() {
        const stack = flow.StackView.view;
        if (handedOver || !stack || waitsForDrawing
                || controller.stage === AccountFlowController.Loading)
            return;
        handedOver = true;
        if (controller.stage === AccountFlowController.Home)
            Routes.replace(flow, "home", { account: controller.account }, true);
        else
            Routes.replace(flow, "signIn", {}, true);
    }

    // The stack must have finished taking this route before it can be replaced.
    StackView.onActivated: {
        loadingShown = controller.stage === AccountFlowController.Loading;
        Qt.callLater(showChosenScreen);
    }

    Connections {
        target: flow.Window.window
        enabled: flow.loadingShown && !flow.viewDrawn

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
        visible: controller.stage === AccountFlowController.Loading
    }
}
