import QtQuick
import QtTest
import Kevora

Item {
    id: stage
    width: 600
    height: 100

    Component {
        id: barComponent
        TitleBar {
            width: stage.width
            title: "Movies"
        }
    }

    TestCase {
        name: "TitleBar"
        when: windowShown

        function titleText(bar) {
            const texts = [];
            const visit = item => {
                if (item.text === "Movies" && item.font !== undefined)
                    texts.push(item);
                for (let i = 0; i < item.children.length; ++i)
                    visit(item.children[i]);
            };
            visit(bar);
            verify(texts.length === 1);
            return texts[0];
        }

        function test_title_is_white_20_bold_over_nothing() {
            const bar = createTemporaryObject(barComponent, stage);
            const title = titleText(bar);
            verify(Qt.colorEqual(title.color, "white"));
            compare(title.font.pixelSize, 20);
            compare(title.font.weight, Font.Bold);
            // Transparent: the bar paints no background of its own.
            const painted = [];
            for (let i = 0; i < bar.children.length; ++i)
                if (bar.children[i].color !== undefined && bar.children[i].text === undefined)
                    painted.push(bar.children[i]);
            compare(painted.length, 0);
        }

        function test_title_at_the_start_or_centred_on_the_bar() {
            const bar = createTemporaryObject(barComponent, stage);
            const title = titleText(bar);
            verify(title.x > 40 && title.x < 70);
            bar.centerTitle = true;
            compare(title.x + title.width / 2, bar.width / 2);
            // A title too long for the middle keeps clear of the back button on both sides.
            bar.title = "Movies ".repeat(40);
            const longTitle = findChild(bar, "titleText");
            verify(longTitle.x >= 40);
            compare(longTitle.x + longTitle.width / 2, bar.width / 2);
            verify(longTitle.truncated);
        }

        function test_back_is_reported_and_can_be_hidden() {
            const bar = createTemporaryObject(barComponent, stage);
            let backs = 0;
            bar.backRequested.connect(() => backs++);
            mouseClick(bar, 28, bar.height / 2);
            compare(backs, 1);
            bar.showBack = false;
            mouseClick(bar, 28, bar.height / 2);
            compare(backs, 1);
        }
    }
}
