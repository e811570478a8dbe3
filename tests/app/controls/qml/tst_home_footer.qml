import QtQuick
import QtTest
import Kevora

Item {
    id: stage
    width: 600
    height: 100

    Component {
        id: footerComponent
        HomeFooter {
            width: stage.width
            accountLine: "Logged in : SOMEONE"
        }
    }

    TestCase {
        name: "HomeFooter"
        when: windowShown

        function test_a_long_server_address_is_cut_and_never_pushes_the_rest_out() {
            const footer = createTemporaryObject(footerComponent, stage, {
                serverUrl: "http://" + "very-long-host-name.".repeat(20) + "example.com:8080"
            });
            const server = findChild(footer, "serverLine");
            const contact = findChild(footer, "contactUsButton");
            const account = findChild(footer, "accountLine");
            verify(server.truncated);
            const accountEnd = account.mapToItem(footer, account.width, 0).x;
            verify(accountEnd <= footer.width);
            fuzzyCompare(account.width, account.implicitWidth, 1);
            fuzzyCompare(contact.width, contact.implicitWidth, 1);
            verify(server.mapToItem(footer, server.width, 0).x <= contact.mapToItem(footer, 0, 0).x);
        }

        function test_a_short_server_address_is_shown_whole() {
            const footer = createTemporaryObject(footerComponent, stage, { serverUrl: "host:8080/" });
            const server = findChild(footer, "serverLine");
            verify(!server.truncated);
            compare(server.text, "host:8080/");
        }

        function test_contact_us_reports_a_tap() {
            const footer = createTemporaryObject(footerComponent, stage, { serverUrl: "x" });
            let taps = 0;
            footer.contactRequested.connect(() => taps++);
            mouseClick(findChild(footer, "contactUsButton"));
            compare(taps, 1);
        }
    }
}
