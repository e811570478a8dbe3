import QtQuick
import QtTest
import Kevora

Item {
    id: stage
    width: 400
    height: 300

    Component {
        id: fieldComponent
        KevoraTextField {
            x: 20
            width: 360
            label: "Server URL"
            placeholderText: "http://host:port"
            iconGlyph: KevoraIcons.server
        }
    }

    TestCase {
        name: "KevoraTextField"
        when: windowShown

        function part(field, name) {
            const found = findChild(field, name);
            verify(found, name);
            return found;
        }

        function test_focus_line_shows_only_while_focused() {
            const first = createTemporaryObject(fieldComponent, stage, { y: 20 });
            const second = createTemporaryObject(fieldComponent, stage, { y: 100 });
            const frame = first.background;
            compare(frame.radius, 14);
            verify(Qt.colorEqual(frame.color, "#0A183A"));
            compare(frame.border.width, 0);

            mouseClick(first);
            verify(first.activeFocus);
            verify(Qt.colorEqual(frame.border.color, "#00E0E6"));
            compare(frame.border.width, 1.6);

            mouseClick(second);
            verify(!first.activeFocus);
            compare(frame.border.width, 0);
        }

        function test_label_floats_with_focus_or_content_and_hint_shows_while_empty() {
            const field = createTemporaryObject(fieldComponent, stage, { y: 20 });
            const label = part(field, "floatingLabel");
            const hint = part(field, "hint");
            verify(Qt.colorEqual(label.color, "#9FB0D0"));
            verify(!field.labelFloats);
            verify(!hint.visible);

            field.forceActiveFocus();
            verify(field.labelFloats);
            verify(hint.visible);
            compare(hint.text, "http://host:port");

            keyClick(Qt.Key_A);
            verify(!hint.visible);
            field.focus = false;
            verify(!field.activeFocus);
            verify(field.labelFloats);
        }
    }
}
