import QtQuick
import QtTest
import Kevora

Item {
    id: stage
    width: 400
    height: 200

    Component {
        id: buttonComponent
        GradientButton {
            x: 50
            y: 50
            width: 300
            label: "Sign In"
        }
    }

    TestCase {
        name: "GradientButton"
        when: windowShown

        property int calls: 0

        function init() {
            calls = 0;
        }

        function tap() {
            calls += 1;
        }

        function make(properties) {
            const button = createTemporaryObject(buttonComponent, stage, properties);
            verify(button);
            return button;
        }

        function part(button, name) {
            const found = findChild(button, name);
            verify(found, name);
            return found;
        }

        function test_enabled_button_calls_its_handler_once_per_tap_and_key() {
            const button = make({ handler: tap });
            verify(button.enabled);
            verify(part(button, "label").visible);
            verify(!part(button, "spinner").visible);
            compare(part(button, "label").text, "Sign In");

            mouseClick(button);
            compare(calls, 1);
            mouseClick(button);
            compare(calls, 2);

            button.forceActiveFocus();
            verify(button.activeFocus);
            keyClick(Qt.Key_Space);
            compare(calls, 3);
            keyClick(Qt.Key_Return);
            compare(calls, 4);
            keyClick(Qt.Key_Enter);
            compare(calls, 5);
        }

        function test_enabled_button_shows_hover() {
            const button = make({ handler: tap });
            mouseMove(button, button.width / 2, button.height / 2);
            tryVerify(() => button.hovered);
        }

        function test_busy_button_shows_only_the_spinner_and_ignores_everything() {
            const button = make({ handler: tap, busy: true });
            verify(!button.enabled);
            verify(!part(button, "label").visible);
            verify(part(button, "spinner").visible);
            compare(part(button, "spinner").width, 22);
            compare(part(button, "spinner").height, 22);

            mouseClick(button);
            mouseMove(button, button.width / 2, button.height / 2);
            verify(!button.hovered);
            button.forceActiveFocus();
            verify(!button.activeFocus);
            keyClick(Qt.Key_Space);
            keyClick(Qt.Key_Return);
            compare(calls, 0);
        }

        function test_button_without_handler_shows_its_label_and_ignores_taps() {
            const button = make({});
            verify(!button.enabled);
            verify(part(button, "label").visible);
            verify(!part(button, "spinner").visible);
            mouseClick(button);
            mouseMove(button, button.width / 2, button.height / 2);
            verify(!button.hovered);
            button.forceActiveFocus();
            verify(!button.activeFocus);
        }

        function test_clearing_busy_brings_back_the_label_without_moving_anything() {
            const button = make({ handler: tap, busy: true });
            const busyGeometry = Qt.rect(button.x, button.y, button.width, button.height);
            button.busy = false;
            verify(button.enabled);
            verify(part(button, "label").visible);
            verify(!part(button, "spinner").visible);
            compare(Qt.rect(button.x, button.y, button.width, button.height), busyGeometry);
            mouseClick(button);
            compare(calls, 1);
        }

        function test_height_is_content_plus_sixteen_above_and_below() {
            const button = make({ handler: tap });
            const content = Math.max(part(button, "label").implicitHeight, 22);
            compare(button.height, content + 32);
            compare(button.contentItem.y, 16);
            compare(button.width, 300);
        }

        function test_button_does_not_take_focus_on_its_own() {
            const button = make({ handler: tap });
            verify(!button.activeFocus);
        }
    }
}
