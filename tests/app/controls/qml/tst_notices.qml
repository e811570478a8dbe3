import QtQuick
import QtTest
import Kevora

Item {
    id: stage
    width: 600
    height: 400

    NoticeBar {
        id: noticeBar
        anchors.fill: parent
    }

    TestCase {
        name: "Notices"
        when: windowShown

        function cleanup() {
            Notices.dismiss();
            Notices.duration = 4000;
        }

        function test_a_notice_stays_four_seconds_by_default() {
            compare(Notices.duration, 4000);
        }

        function test_a_notice_shows_at_the_bottom_and_goes_away_by_itself() {
            // Long enough that a loaded machine still sees the bar fully shown before it goes.
            Notices.duration = 1500;
            Notices.show("Coming soon in v2");
            const bar = findChild(noticeBar, "noticeBar");
            compare(findChild(noticeBar, "noticeText").text, "Coming soon in v2");
            tryVerify(() => bar.visible && bar.opacity === 1);
            verify(bar.y + bar.height <= stage.height);
            verify(bar.y > stage.height / 2);
            tryVerify(() => !Notices.shown, 10000);
            tryVerify(() => !bar.visible, 10000);
        }

        function test_a_new_notice_replaces_the_shown_one_and_starts_its_full_time() {
            Notices.duration = 300;
            Notices.show("first");
            wait(200);
            Notices.show("second");
            compare(Notices.text, "second");
            wait(200);
            verify(Notices.shown);
            tryVerify(() => !Notices.shown, 2000);
        }
    }
}
