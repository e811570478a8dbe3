// The catalogue screens' requests against the loopback server: one request each, its state,
// the sentence shown for a failure, and the favorites of a section from the real store.
#include "app/catalogue/category_list_source.h"
#include "app/catalogue/stream_list_source.h"
#include "core/personal/favorites.h"
#include "core/store/preference_store.h"
#include "support/app/source_reading.h"
#include "support/await_task.h"
#include "support/panel_api.h"
#include "support/personal_lists.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace kevora::test {
namespace {

using State = ScreenRequest::State;

// Runs the two list sources against a loopback server and compares their state, their model and
// the requests the server recorded. A test gives a source its account and section, starts it,
// waits with settles and then reads the results. The common server answers through panel and keeps
// its record across tests, so a test notes the number of requests before it begins and looks only
// at later ones. Tests that need slow, broken or counted connections run a server of their own.
// The favorites come from the folder PreferenceStore is pointed at, which tests swap and put back.
HttpResponse json(QByteArray body) {
    HttpResponse response = HttpResponse::withBody(std::move(body), "application/json");
    // Kept open, so that a client that reuses its connections shows it.
    response.closeAfterReply = false;
    return response;
}

QByteArray streams(const QStringList& names, const char* type) {
    QJsonArray list;
    int id = 1;
    for (const QString& name : names) {
        // The id is written as both stream_id and series_id, so the same rows can serve as
        // channels, movies or series. Ids start again from 1 in each list.
        list.append(QJsonObject{{u"num"_s, id},
                                {u"name"_s, name},
                                {u"stream_type"_s, QString::fromLatin1(type)},
                                {u"stream_id"_s, id},
                                {u"series_id"_s, id},
                                {u"stream_icon"_s, QString()},
                                {u"category_id"_s, u"7"_s}});
        ++id;
    }
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

/// Answers like a panel: categories and lists by action, a category narrowing the list.
HttpResponse panel(const HttpRequest& request) {
    const QString action = request.queryValue(u"action"_s).value_or(QString());
    // Only the presence of the parameter is looked at, not its value, and only the live list below
    // depends on it.
    const bool inCategory = request.queryValue(u"category_id"_s).has_value();
    if (action == u"get_live_categories")
        return json(categoriesAnswer({{u"7"_s, u"Sports"_s}, {u"3"_s, u"Football"_s}}));
    if (action == u"get_vod_categories")
        return json(categoriesAnswer({{u"21"_s, u"Drama"_s}}));
    // An empty array is a valid answer; the series section uses it to show that a section can do
    // without categories.
    if (action == u"get_series_categories")
        return json("[]");
    if (action == u"get_live_streams")
        return json(inCategory ? streams({u"Sky Sports"_s}, "live")
                               : streams({u"Sky Sports"_s, u"BBC One"_s}, "live"));
    if (action == u"get_vod_streams")
        return json(streams({u"The Long River"_s}, "movie"));
    if (action == u"get_series")
        return json(streams({u"Harbour Lights"_s, u"Dune"_s}, "series"));
    // A request with no action, or one not named above, gets the answer to a sign-in.
    return json(QJsonDocument(QJsonObject{{u"user_info"_s, QJsonObject{{u"auth"_s, 1}}}})
                    .toJson(QJsonDocument::Compact));
}

// Reads through item(), the value a row hands on, rather than through a role.
QStringList shownNames(const StreamListModel& model) {
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names.append(model.item(row).name());
    return names;
}

class ListSourcesTest : public QObject {
    Q_OBJECT

    AccountValue account(std::chrono::milliseconds timeLimit = XtreamApi::defaultTimeLimit) const {
        // The & in the password would split the query string if it were sent unescaped. Each call
        // makes a session with its own client, so a test that wants to share connections must keep
        // the value.
        return AccountValue(XtreamAccount(m_server.origin(), u"viewer"_s, u"p&ss"_s), timeLimit);
    }

    // Lists the actions from a given position in the server's record, so a test sees its own
    // requests without clearing the record. A request without an action adds an empty string,
    // which keeps the count right.
    QStringList actionsSince(qsizetype first) const {
        QStringList actions;
        for (qsizetype i = first; i < m_server.requests().size(); ++i)
            actions.append(m_server.requests()[i].queryValue(u"action"_s).value_or(QString()));
        return actions;
    }

    // Its list of requests grows through the whole run; compare with a count taken at the start of
    // the test, not with zero.
    TestHttpServer m_server;
    // The default folder for preferences; it is deleted together with this object.
    QTemporaryDir m_store;

private Q_SLOTS:
    // Runs before the first test, so a source cannot meet the store without a folder or the server
    // without its route.
    void initTestCase() {
        PreferenceStore::setSharedFolder(m_store.path());
        m_server.route("/player_api.php", panel);
    }

    void categoriesOfEachSection_data() {
        QTest::addColumn<SectionKind>("kind");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("listRoute");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("live") << SectionKind::Live << u"get_live_categories"_s << u"LIVE TV"_s
                              << u"liveChannels"_s
                              << QStringList{u"ALL"_s, u"FAVOURITE"_s, u"SPORTS"_s, u"FOOTBALL"_s};
        QTest::newRow("movies") << SectionKind::Movies << u"get_vod_categories"_s << u"MOVIES"_s
                                << u"movies"_s << QStringList{u"ALL"_s, u"FAVOURITE"_s, u"DRAMA"_s};
        QTest::newRow("series without categories")
            << SectionKind::Series << u"get_series_categories"_s << u"SERIES"_s << u"series"_s
            << QStringList{u"ALL"_s, u"FAVOURITE"_s};
    }

    void categoriesOfEachSection() {
        QFETCH(SectionKind, kind);
        QFETCH(QString, action);
        QFETCH(QString, title);
        QFETCH(QString, listRoute);
        QFETCH(QStringList, shown);
        const qsizetype before = m_server.requests().size();
        CategoryListSource source;
        source.setAccount(account());
        source.setKind(kind);
        QCOMPARE(source.title(), title);
        QCOMPARE(source.listRoute(), listRoute);
        // Already loading before start(), so a screen bound to the state has no idle moment to
        // show in between.
        QCOMPARE(source.state(), State::Loading);
        source.start();
        QCOMPARE(source.state(), State::Loading);
        QVERIFY(settles(source));
        QCOMPARE(source.state(), State::Ready);
        QCOMPARE(source.errorText(), QString());
        QCOMPARE(shownLabels(*source.model()), shown);
        // One request, never repeated.
        source.start();
        // A wrongly repeated request would need a moment to reach the server; without the wait the
        // check below could pass too early.
        QTest::qWait(50);
        QCOMPARE(actionsSince(before), QStringList{action});
    }

    void streamsOfACategoryOrOfTheSection_data() {
        QTest::addColumn<SectionKind>("kind");
        QTest::addColumn<QVariant>("categoryId");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("live, all") << SectionKind::Live << QVariant() << u"get_live_streams"_s
                                   << QStringList{u"Sky Sports"_s, u"BBC One"_s};
        // QML's undefined arrives as an invalid QVariant and its null as a valid one holding
        // nullptr. Both have to mean the whole section.
        QTest::newRow("live, null category")
            << SectionKind::Live << QVariant::fromValue(nullptr) << u"get_live_streams"_s
            << QStringList{u"Sky Sports"_s, u"BBC One"_s};
        QTest::newRow("live, category") << SectionKind::Live << QVariant(u"7"_s)
                                        << u"get_live_streams"_s << QStringList{u"Sky Sports"_s};
        QTest::newRow("movies") << SectionKind::Movies << QVariant(u"21"_s) << u"get_vod_streams"_s
                                << QStringList{u"The Long River"_s};
        QTest::newRow("series") << SectionKind::Series << QVariant() << u"get_series"_s
                                << QStringList{u"Harbour Lights"_s, u"Dune"_s};
    }

    void streamsOfACategoryOrOfTheSection() {
        QFETCH(SectionKind, kind);
        QFETCH(QVariant, categoryId);
        QFETCH(QString, action);
        QFETCH(QStringList, shown);
        const qsizetype before = m_server.requests().size();
        StreamListSource source;
        source.setAccount(account());
        source.setKind(kind);
        source.setCategoryId(categoryId);
        // The call QML makes once an element's properties are set. It stands in for start() here,
        // so this test also shows that a source declared in QML begins on its own.
        source.componentComplete();
        QCOMPARE(source.state(), State::Loading);
        QVERIFY(settles(source));
        QCOMPARE(source.state(), State::Ready);
        QCOMPARE(shownNames(*source.model()), shown);
        QCOMPARE(actionsSince(before), QStringList{action});
        // The record belongs to the shared server, but the check above found exactly one new
        // request, so the last one is this test's.
        const HttpRequest& request = m_server.requests().last();
        // Without a category the parameter must be left out altogether; sending it empty would
        // give an empty string here and not nullopt.
        const bool named = categoryId.isValid() && !categoryId.isNull();
        QCOMPARE(request.queryValue(u"category_id"_s),
                 named ? std::optional<QString>(categoryId.toString()) : std::nullopt);
    }

    // Each row carries a function that prepares the server, because the failures differ in how it
    // behaves and not just in data.
    void failuresShowTheirSentence_data() {
        QTest::addColumn<std::function<void(TestHttpServer&)>>("serve");
        QTest::addColumn<bool>("serverGone");
        QTest::addColumn<QString>("errorText");
        QTest::newRow("unreachable")
            << std::function<void(TestHttpServer&)>([](TestHttpServer&) {}) << true
            << u"Can't reach the server. Check the server URL and your internet connection, "
               u"then try again."_s;
        // The reply waits 3000 ms and the session allows 300, so the time limit ends the request
        // well before any header arrives.
        QTest::newRow("too slow") << std::function<void(TestHttpServer&)>([](TestHttpServer& s) {
            HttpResponse slow = HttpResponse::withBody("[]", "application/json");
            slow.delayBeforeHeaders = std::chrono::milliseconds(3000);
            s.route("/player_api.php", slow);
        }) << false << u"The server took too long to respond. Try again."_s;
        QTest::newRow("not JSON") << std::function<void(TestHttpServer&)>([](TestHttpServer& s) {
            s.route("/player_api.php", HttpResponse::withBody("<html>", "text/html"));
        }) << false << u"Something went wrong. Please try again."_s;
    }

    void failuresShowTheirSentence() {
        QFETCH(std::function<void(TestHttpServer&)>, serve);
        QFETCH(bool, serverGone);
        QFETCH(QString, errorText);
        // Held by pointer so that it can be shut down while the test goes on.
        auto server = std::make_unique<TestHttpServer>();
        serve(*server);
        // The origin has to be read before the server goes: the address stays well-formed, but
        // nothing listens there any more.
        const AccountValue session(XtreamAccount(server->origin(), u"viewer"_s, u"pw"_s),
                                   std::chrono::milliseconds(300));
        if (serverGone)
            server.reset();

        // Both sources are started before either is waited for, so they run side by side and both
        // must fail with the same sentence.
        CategoryListSource categories;
        categories.setAccount(session);
        categories.setKind(SectionKind::Live);
        categories.start();
        StreamListSource channels;
        channels.setAccount(session);
        channels.setKind(SectionKind::Live);
        channels.start();
        QVERIFY(settles(categories));
        QVERIFY(settles(channels));
        QCOMPARE(categories.state(), State::Failed);
        QCOMPARE(categories.errorText(), errorText);
        // A failed request leaves even the fixed entries out. That differs from a server without
        // categories, where "ALL" and "FAVOURITE" are still shown.
        QCOMPARE(categories.model()->rowCount(), 0);
        QCOMPARE(channels.state(), State::Failed);
        QCOMPARE(channels.errorText(), errorText);
        QCOMPARE(channels.model()->rowCount(), 0);
    }

    // The state is checked straight after start() with no waiting: missing inputs are noticed at
    // once, without a request having to fail first.
    void missingInputsFailWithTheGenericSentence() {
        StreamListSource noAccount;
        noAccount.setKind(SectionKind::Movies);
        noAccount.start();
        QCOMPARE(noAccount.state(), State::Failed);
        QCOMPARE(noAccount.errorText(), u"Something went wrong. Please try again."_s);
        // No section set, or a number that names none (QML can hand over any).
        CategoryListSource noSection;
        noSection.setAccount(account());
        noSection.start();
        QCOMPARE(noSection.state(), State::Failed);
        QCOMPARE(noSection.title(), QString());
        CategoryListSource unknownSection;
        unknownSection.setAccount(account());
        // Deliberately none of the sections used here; the source has to end in Failed with an
        // empty route rather than pick a section.
        unknownSection.setKind(static_cast<SectionKind>(7));
        unknownSection.start();
        QCOMPARE(unknownSection.state(), State::Failed);
        QCOMPARE(unknownSection.listRoute(), QString());
    }

    // The stored favorites mix the three types; the expected names keep the order in which they
    // were stored.
    void favoritesOnlyKeepsTheSectionsType_data() {
        QTest::addColumn<SectionKind>("kind");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("live") << SectionKind::Live << QStringList{u"Sky Sports"_s, u"BBC One"_s};
        QTest::newRow("movies") << SectionKind::Movies
                                << QStringList{u"The Long River"_s, u"Heat"_s};
        QTest::newRow("series") << SectionKind::Series << QStringList{u"Dune"_s};
    }

    // The favorites come from the store alone. An account and a category are set as well, to show
    // that neither leads to a request nor narrows the result.
    void favoritesOnlyKeepsTheSectionsType() {
        QFETCH(SectionKind, kind);
        QFETCH(QStringList, shown);
        QTemporaryDir store;
        // The folder has to be switched before the favorites are written and before the source
        // starts, as both go through the store.
        PreferenceStore::setSharedFolder(store.path());
        storeFavorites({streamItem(1, "Sky Sports", "live"),
                        streamItem(9, "The Long River", "movie"), streamItem(4, "Dune", "series"),
                        streamItem(2, "BBC One", "live"), streamItem(5, "Heat", "movie")});
        const qsizetype before = m_server.requests().size();
        StreamListSource source;
        source.setAccount(account());
        source.setKind(kind);
        // Has no effect on the result: both live favorites are expected, and so are movies and
        // series.
        source.setCategoryId(u"7"_s);
        source.setFavoritesOnly(true);
        source.start();
        QVERIFY(settles(source));
        QCOMPARE(source.state(), State::Ready);
        QCOMPARE(shownNames(*source.model()), shown);
        // The search works over the favorites as over any list.
        source.model()->setQuery(shown.first().right(3).toUpper());
        QCOMPARE(shownNames(*source.model()).first(), shown.first());
        QCOMPARE(m_server.requests().size(), before);
        // Points the store back at the common folder before this test's own one is deleted at the
        // end of the scope.
        PreferenceStore::setSharedFolder(m_store.path());
    }

    // No account is set, yet the source becomes Ready, while a normal list without an account
    // fails. Having no favorites is an empty result, not an error.
    void favoritesOnlyWithNoneStoredIsEmpty() {
        QTemporaryDir store;
        PreferenceStore::setSharedFolder(store.path());
        StreamListSource source;
        source.setKind(SectionKind::Live);
        source.setFavoritesOnly(true);
        source.start();
        QVERIFY(settles(source));
        QCOMPARE(source.state(), State::Ready);
        QCOMPARE(source.model()->rowCount(), 0);
        PreferenceStore::setSharedFolder(m_store.path());
    }

    // Destroys the source between request and answer. Nothing is compared afterwards; the test
    // passes if the late answer touches nothing that is gone.
    void aSourceLeftWhileLoadingDropsItsAnswer() {
        TestHttpServer slow;
        HttpResponse answer =
            HttpResponse::withBody(streams({u"Late"_s}, "live"), "application/json");
        answer.delayBeforeHeaders = std::chrono::milliseconds(200);
        slow.route("/player_api.php", answer);
        auto source = std::make_unique<StreamListSource>();
        source->setAccount(AccountValue(XtreamAccount(slow.origin(), u"viewer"_s, u"pw"_s)));
        source->setKind(SectionKind::Live);
        source->start();
        // Without this the source could be destroyed before its request was sent, and there would
        // be no answer to drop.
        QTRY_COMPARE(slow.requests().size(), 1);
        source.reset();
        // The answer is due 200 ms after the request, so it falls inside this wait, while the
        // event loop is still running.
        QTest::qWait(500);
    }

    void aWholeSectionCutShortComesByCategory_data() {
        QTest::addColumn<QStringList>("failing"); // categories that fail every time
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("notices");
        QTest::newRow("all categories load")
            << QStringList() << QStringList{u"Drama 1"_s, u"Drama 2"_s, u"News 1"_s, u"Kids 1"_s}
            << QStringList();
        // Singular and plural have their own wording, hence one row with a single failure and one
        // with two.
        QTest::newRow("one fails")
            << QStringList{u"3"_s} << QStringList{u"Drama 1"_s, u"Drama 2"_s, u"Kids 1"_s}
            << QStringList{u"1 category could not be loaded"_s};
        QTest::newRow("two fail") << QStringList{u"3"_s, u"21"_s} << QStringList{u"Kids 1"_s}
                                  << QStringList{u"2 categories could not be loaded"_s};
    }

    // When the list of a whole section arrives incomplete, the source asks for the categories and
    // then for each category's list. The result follows the order of the categories, 21, 3, 9, and
    // a category that fails costs its own items and a notice, not the whole screen.
    void aWholeSectionCutShortComesByCategory() {
        QFETCH(QStringList, failing);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, notices);
        TestHttpServer cutting;
        cutting.route("/player_api.php", [&](const HttpRequest& request) {
            const QString action = request.queryValue(u"action"_s).value_or(QString());
            const std::optional<QString> category = request.queryValue(u"category_id"_s);
            if (action == u"get_vod_categories")
                return json(categoriesAnswer(
                    {{u"21"_s, u"Drama"_s}, {u"3"_s, u"News"_s}, {u"9"_s, u"Kids"_s}}));
            // The first item is whole and the second breaks off inside a key. Nothing of this
            // answer may be kept: with 3 and 21 failing only "Kids 1" is expected, although "Drama
            // 1" could be read here.
            if (!category) {
                // Cut mid-item, ended cleanly: only the list shows it.
                HttpResponse cut =
                    json("[{\"stream_id\":1,\"name\":\"Drama 1\"},{\"stream_id\":2,\"na");
                // Without a length the client cannot compare what it got with what was promised,
                // so the JSON itself has to give the cut away.
                cut.noContentLength = true;
                return cut;
            }
            if (failing.contains(*category))
                return HttpResponse::withStatus(500);
            if (*category == u"21")
                return json(streams({u"Drama 1"_s, u"Drama 2"_s}, "movie"));
            // Category 21 was answered above, so what is left is 3 for the news and 9 for the
            // children's list.
            return json(streams({(*category == u"3" ? u"News 1"_s : u"Kids 1"_s)}, "movie"));
        });
        StreamListSource source;
        QStringList progress;
        // Connected before start() so that the first text is caught. The signal is used only as a
        // prompt, and the text is read from the source at that moment.
        connect(&source, &ScreenRequest::progressTextChanged, this,
                [&] { progress.append(source.progressText()); });
        QStringList noticed;
        connect(&source, &ScreenRequest::noticeRequested, this,
                [&](const QString& text) { noticed.append(text); });
        source.setAccount(AccountValue(XtreamAccount(cutting.origin(), u"viewer"_s, u"pw"_s)));
        source.setKind(SectionKind::Movies);
        source.start();
        QVERIFY(settles(source));
        QCOMPARE(source.state(), State::Ready);
        QCOMPARE(shownNames(*source.model()), shown);
        // One notice sums up all failures, and with none there is no notice at all.
        QCOMPARE(noticed, notices);
        // The same steps are expected in all three rows, so a category that fails counts as done
        // too. The text is cleared at the end, which is the fifth change.
        QCOMPARE(progress, (QStringList{u"Loading categories\u2026 0 of 3"_s,
                                        u"Loading categories\u2026 1 of 3"_s,
                                        u"Loading categories\u2026 2 of 3"_s,
                                        u"Loading categories\u2026 3 of 3"_s, QString()}));
    }

    // Covers the same fallback as the test before, but the source is destroyed while its category
    // requests are still waiting for an answer.
    void aWholeSectionLeftMidWayAbandonsItsRequests() {
        TestHttpServer cutting;
        cutting.route("/player_api.php", [&](const HttpRequest& request) {
            const QString action = request.queryValue(u"action"_s).value_or(QString());
            if (action == u"get_live_categories")
                return json(categoriesAnswer({{u"7"_s, u"Sports"_s}, {u"3"_s, u"Football"_s}}));
            if (!request.queryValue(u"category_id"_s)) {
                HttpResponse cut = json(streams({u"Sky Sports"_s}, "live"));
                // This time the connection itself breaks after 20 bytes of the body, where the
                // other test ends its reply cleanly. Both have to lead to the requests by
                // category.
                cut.dropAfterBodyBytes = 20;
                return cut;
            }
            HttpResponse late = json(streams({u"Late"_s}, "live"));
            // Far longer than the one second allowed below for the connections to close, so they
            // cannot close in time because the server answered.
            late.delayBeforeHeaders = std::chrono::milliseconds(5000);
            return late;
        });
        auto source = std::make_unique<StreamListSource>();
        source->setAccount(AccountValue(XtreamAccount(cutting.origin(), u"viewer"_s, u"pw"_s)));
        source->setKind(SectionKind::Live);
        source->start();
        // Counts anew on each call, so the waiting macro sees requests as they come in. Only
        // requests by category are counted, not the cut list or the list of categories.
        const auto categoryRequests = [&] {
            return std::count_if(
                cutting.requests().begin(), cutting.requests().end(),
                [](const HttpRequest& r) { return r.queryValue(u"category_id"_s).has_value(); });
        };
        // Neither category is answered for five seconds, so seeing both here shows that the second
        // does not wait for the first.
        QTRY_COMPARE(categoryRequests(), 2);
        QCOMPARE(source->progressText(), u"Loading categories\u2026 0 of 2"_s);
        // Watches the destruction itself: giving up the requests must not be reported as a change
        // of state to a screen that is closing.
        QSignalSpy changes(source.get(), &ScreenRequest::stateChanged);
        source.reset();
        QCOMPARE(changes.size(), 0);
        // Both category requests are given up at once, not left to time out.
        QTRY_COMPARE_WITH_TIMEOUT(cutting.openConnections(), 0, 1000);
        // Leaves time for a retry or a next category to show up; the count must still be two.
        QTest::qWait(200);
        QCOMPARE(categoryRequests(), 2);
    }

    // First checks which values share a client, then uses one session for all sections and counts
    // the connections the server had to accept.
    void aSessionSharesOneClientAndItsConnections() {
        const AccountValue session = account();
        // QML hands the value from screen to screen as a variant.
        const AccountValue handedOn = QVariant::fromValue(session).value<AccountValue>();
        // Compares the addresses: the copy that went through the variant must point to the same
        // client, not to an equal one.
        QCOMPARE(handedOn.client().get(), session.client().get());
        QVERIFY(handedOn == session);
        // Another value of the same account is equal, but a session of its own.
        const AccountValue other = account();
        // Equality looks at the account and not at the client, so equal values must not be taken
        // to share connections.
        QVERIFY(other == session);
        QVERIFY(other.client() != session.client());

        // A new server, so that its counts of requests and connections start at zero.
        TestHttpServer keptOpen;
        keptOpen.route("/player_api.php", panel);
        const AccountValue here(XtreamAccount(keptOpen.origin(), u"viewer"_s, u"pw"_s));
        for (const SectionKind kind :
             {SectionKind::Live, SectionKind::Movies, SectionKind::Series}) {
            // Each source is waited for before the next one starts, so one connection can carry
            // everything; requests running side by side could need more. The sources end with each
            // round, so the connection has to outlive them, held through the session.
            CategoryListSource categories;
            categories.setAccount(here);
            categories.setKind(kind);
            categories.start();
            QVERIFY(settles(categories));
            StreamListSource items;
            items.setAccount(QVariant::fromValue(here).value<AccountValue>());
            items.setKind(kind);
            items.start();
            QVERIFY(settles(items));
        }
        // Three sections with two requests each make six.
        QCOMPARE(keptOpen.requests().size(), 6);
        // This works only because json() tells the server to keep the connection open after a
        // reply.
        QCOMPARE(keptOpen.acceptedConnections(), 1);
    }
};

} // namespace
} // namespace kevora::test

// Requests and timers need an event loop but no window, so the core application is enough.
QTEST_GUILESS_MAIN(kevora::test::ListSourcesTest)
#include "list_sources_test.moc"
