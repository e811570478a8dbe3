import QtQuick
import QtTest
import Kevora

Item {
    id: stage
    width: 400
    height: 200

    Component {
        id: textComponent
        GradientText {}
    }

    TestCase {
        name: "GradientText"
        when: windowShown

        function test_text_is_heavy_white_at_the_given_size() {
            const title = createTemporaryObject(textComponent, stage, { text: "KEVORA", size: 36 });
            const glyphs = title.children[0];
            compare(glyphs.text, "KEVORA");
            compare(glyphs.font.pixelSize, 36);
            compare(glyphs.font.weight, Font.Black);
            verify(Qt.colorEqual(glyphs.color, "white"));
            verify(title.width > 0);
        }

        function test_empty_text_paints_nothing() {
            const title = createTemporaryObject(textComponent, stage, { text: "", size: 24 });
            compare(title.implicitWidth, 0);
            for (let i = 0; i < title.children.length; ++i) {
                const painter = title.children[i];
                verify(!painter.visible || painter.width === 0, "child " + i);
            }
        }
    }
}
