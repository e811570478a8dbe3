// The first screen of a start: chosen from what the preference store holds, without asking the
// server anything.
#include "app/account/stored_account_read.h"
#include "core/personal/account_storage.h"
#include "core/store/preference_store.h"
#include "support/app/app_window.h"
#include "support/await_task.h"
#include "support/panel_api.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace kevora::test {
enum class StoredEntry { none, protectedAccount, plainAccountWithoutPassword, foreignProtected };
} // namespace kevora::test

Q_DECLARE_METATYPE(kevora::test::StoredEntry)

namespace kevora::test {
namespace {

class AccountFlowTest : public QObject {
    Q_OBJECT

    /// Leaves `entry` in the store, naming `server` as the account's server address.
    static void store(StoredEntry entry, const QString& server) {
        switch (entry) {
        case StoredEntry::none:
            return;
        case StoredEntry::protectedAccount: {
            // The server address points at the loopback server, so any request would show.
            const auto saved =
                awaitTask(Storage::save(XtreamAccount(server, u"viewer"_s, u"p&ss"_s)));
            QVERIFY(saved.finished && !saved.error);
            return;
        }
        case StoredEntry::plainAccountWithoutPassword:
            setEntry(u"{\"serverUrl\":\"%1\",\"username\":\"viewer\"}"_s.arg(server));
            return;
        case StoredEntry::foreignProtected:
            // Base64 of bytes sealed under some other key.
            setEntry(u"q83vEjRWeJq83vEjRWeJq83vEjRWeJq83vEjRWeJq83vEjRWeJq83vEjRWeJ"_s);
            return;
        }
    }

    static void setEntry(const QString& text) {
        const auto written =
            awaitTask(PreferenceStore::shared().setText(u"xtream_account"_s, text));
        QVERIFY(written.finished && !written.error);
    }

private Q_SLOTS:
    void initTestCase() { prepareAppEnvironment(); }

    void firstScreenFollowsTheStoredEntry_data() {
        QTest::addColumn<StoredEntry>("entry");
        QTest::addColumn<QString>("screen");
        QTest::newRow("nothing stored") << StoredEntry::none << u"loginScreen"_s;
        QTest::newRow("stored account") << StoredEntry::protectedAccount << u"homeScreen"_s;
        QTest::newRow("entry without password")
            << StoredEntry::plainAccountWithoutPassword << u"loginScreen"_s;
        QTest::newRow("entry of another key") << StoredEntry::foreignProtected << u"loginScreen"_s;
    }

    void firstScreenFollowsTheStoredEntry() {
        QFETCH(StoredEntry, entry);
        QFETCH(QString, screen);
        TestHttpServer server;
        servePanel(server);

        AppWindow app({1280, 720}, [&] { store(entry, server.origin()); });
        QVERIFY(app.waitForScreen(screen));
        // The chosen screen stands alone in the first route; the loading view is gone.
        QCOMPARE(app.depth(), 1);
        QCOMPARE(app.find(u"loadingView"_s), nullptr);
        QTest::qWait(200);
        QVERIFY(server.requests().isEmpty());
    }

    // A start begins reading before any QML is loaded; the flow takes that read over.
    void readBegunAtStartChoosesTheFirstScreen_data() {
        QTest::addColumn<StoredEntry>("entry");
        QTest::addColumn<QString>("screen");
        QTest::newRow("nothing stored") << StoredEntry::none << u"loginScreen"_s;
        QTest::newRow("stored account") << StoredEntry::protectedAccount << u"homeScreen"_s;
        QTest::newRow("entry of another key") << StoredEntry::foreignProtected << u"loginScreen"_s;
    }

    void readBegunAtStartChoosesTheFirstScreen() {
        QFETCH(StoredEntry, entry);
        QFETCH(QString, screen);
        AppWindow app({1280, 720}, [&] {
            store(entry, u"http://127.0.0.1:9"_s);
            StoredAccountRead::begin();
        });
        QVERIFY(app.waitForScreen(screen));
        QCOMPARE(app.depth(), 1);
        // Taken once: nothing is left for a second taker.
        QVERIFY(!StoredAccountRead::take(nullptr, [](StoredAccountRead::Outcome) {}));
    }

    void takenReadGivesTheStoredAccount() {
        AppWindow app({1280, 720},
                      [] { store(StoredEntry::protectedAccount, u"http://127.0.0.1:9"_s); });
        QVERIFY(app.waitForScreen(u"homeScreen"_s));
        // Whether the read has completed when it is taken or completes later, the taker gets
        // the account on this thread.
        StoredAccountRead::begin();
        QObject receiver;
        std::optional<StoredAccountRead::Outcome> outcome;
        QVERIFY(StoredAccountRead::take(
            &receiver, [&](StoredAccountRead::Outcome account) { outcome = std::move(account); }));
        QTRY_VERIFY(outcome.has_value());
        QVERIFY(outcome->has_value());
        QCOMPARE((*outcome)->username(), u"viewer"_s);
        QCOMPARE((*outcome)->password(), u"p&ss"_s);
    }

    void storedAccountOpensHomeForThatUser() {
        AppWindow app({1280, 720},
                      [] { store(StoredEntry::protectedAccount, u"http://127.0.0.1:9"_s); });
        QVERIFY(app.waitForScreen(u"homeScreen"_s));
        QVERIFY(app.find(u"accountLine"_s) != nullptr);
        QCOMPARE(app.find(u"accountLine"_s)->property("text").toString(), u"Logged in : VIEWER"_s);
    }
};

} // namespace
} // namespace kevora::test

QTEST_MAIN(kevora::test::AccountFlowTest)
#include "account_flow_test.moc"
