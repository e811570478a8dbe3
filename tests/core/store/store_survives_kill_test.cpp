// Killing the process (SIGKILL) while it changes the local store leaves every value as it was or
// as it was going to be, never broken or empty: a child process changes the store without pause
// and is killed at a random moment, many times over, and the store is read after each kill.
#include "core/personal/account_storage.h"
#include "core/personal/favorites.h"
#include "core/personal/recent_history.h"
#include "core/personal/resume_positions.h"
#include "core/store/preference_store.h"
#include "store_kill_values.h"
#include "support/store_test_environment.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;
using namespace kevora;
using namespace kevora::test;

namespace {

// Starts a separate writer process on the same store and key folders, kills it at a random moment,
// then reads the store here and judges it. In everyChange the store is filled once and carried
// from kill to kill, so each writer starts from whatever the last one left. readStore collects the
// values and faultIn compares them with the states that the writer's kind of change allows. The
// second test lets the writer quit by itself and expects exact contents instead.
const QString supportLinkKey = u"support_chat_url_v1"_s;
const QString supportLink = u"https://support.example/chat"_s;
// Applies to each kind of change. With a wait below 20 ms before each kill, the waits add up to
// less than 1.2 seconds per kind.
constexpr int kills = 60;

/// What the store holds after a kill, read through the same units the app uses.
struct StoreContents {
    std::optional<XtreamAccount> account;
    std::vector<StreamItem> favorites;
    std::vector<HistoryItem> recent;
    std::vector<ResumeEntry> resume;
    std::optional<QString> supportLink;
};

StoreContents readStore() {
    const PreferenceStore store = PreferenceStore::shared();
    // The values are matched to the fields by position, so both orders must change together. Any
    // of these reads may throw, which everyChange reports as a store that cannot be read.
    return {await(Storage::load()), await(Favorites::all()), await(RecentHistory::all()),
            await(ResumePositions::all()), await(store.text(supportLinkKey))};
}

QStringList urlsOf(const std::vector<HistoryItem>& items) {
    QStringList urls;
    for (const HistoryItem& item : items)
        urls << item.url;
    return urls;
}

/// Why the contents are not a state the store may be in while `kind` changes it; empty when
/// they are.
QString faultIn(const StoreContents& contents, const QString& kind) {
    // The writer's "save" alternates between accounts A and B, and its "logout" between saving A
    // and clearing. So B is allowed only for the first, no account only for the second, and A for
    // every kind.
    const bool accountMayBeB = kind == u"save";
    const bool accountMayBeGone = kind == u"logout";
    if (!contents.account) {
        if (!accountMayBeGone)
            return u"the account is gone"_s;
    } else if (!(*contents.account == accountA() ||
                 (accountMayBeB && *contents.account == accountB()))) {
        return u"the account is another one"_s;
    }

    const std::vector<StreamItem>& favorites = contents.favorites;
    const bool toggledThere = favorites.size() == 2 && favorites[1] == toggledFavorite();
    // The kept favorite must come first and the toggled one may only follow it: ids {7} or, for
    // "toggle", {7, 42} pass, while {42} or {42, 7} do not. The test for empty guards the access
    // to the first entry.
    if (favorites.empty() || !(favorites[0] == keptFavorite()) ||
        !(favorites.size() == 1 || (kind == u"toggle" && toggledThere)))
        return u"the favorites are "_s + QString::number(favorites.size()) + u" other entries"_s;

    const QStringList urls = urlsOf(contents.recent);
    const QStringList allowed = kind == u"recent"
                                    ? QStringList{keptRecentUrl(), recentUrlA(), recentUrlB()}
                                    : QStringList{keptRecentUrl()};
    // The order is left open, but each address may appear once only. The writer adds A, B, A and
    // so on, so kept, A and B together are fine, while a second A means an entry was repeated
    // instead of replaced.
    if (!urls.contains(keptRecentUrl()) ||
        std::any_of(urls.begin(), urls.end(), [&](const QString& url) {
            return !allowed.contains(url) || urls.count(url) != 1;
        }))
        return u"the recent entries are "_s + urls.join(u' ');

    QStringList places;
    for (const ResumeEntry& entry : contents.resume)
        places << entry.item + u'@' + QString::number(entry.seconds);
    const bool keptPlace = places.contains(keptResumeItem() + u"@300"_s);
    const bool movedPlace = places.contains(movedResumeItem() + u"@600"_s) ||
                            places.contains(movedResumeItem() + u"@900"_s);
    // The count catches what the two flags miss. "movie:7@300" alone needs one entry, and with
    // "episode:42@600" two. Had the moved item both 600 and 900, there would be three against an
    // expected two; at 750 the flag stays false and two entries stand against one.
    if (!keptPlace || places.size() != 1 + int(movedPlace) || (movedPlace && kind != u"resume"))
        return u"the resume places are "_s + places.join(u' ');

    // No kind of change touches the link, so it must be intact after every kill. An empty optional
    // is unequal to the text, so a lost link is caught here as well.
    if (contents.supportLink != supportLink)
        return u"the support link is "_s + contents.supportLink.value_or(u"gone"_s);
    return {};
}

} // namespace

class TestStoreSurvivesKill : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyChange_data();
    void everyChange();
    void quittingFinishesTheChangesAsked();
};

void TestStoreSurvivesKill::everyChange_data() {
    // The same word goes to the writer as its argument and to faultIn, so the spelling must agree
    // in all three places. The writer treats a word it does not know as "logout".
    QTest::addColumn<QString>("kind");
    QTest::newRow("sign-in's save") << u"save"_s;
    QTest::newRow("favorite toggle") << u"toggle"_s;
    QTest::newRow("recent add") << u"recent"_s;
    QTest::newRow("resume place") << u"resume"_s;
    QTest::newRow("log-out") << u"logout"_s;
}

void TestStoreSurvivesKill::everyChange() {
    QFETCH(QString, kind);
    StorageTestEnvironment environment;
    await(Storage::save(accountA()));
    QVERIFY(await(Favorites::toggle(keptFavorite())));
    await(RecentHistory::add(u"Kept"_s, keptRecentUrl(), std::nullopt));
    await(ResumePositions::leave(resumeAccount(), keptResumeItem(), 300, 7200));
    await(PreferenceStore::shared().setText(supportLinkKey, supportLink));
    // Judged once before any kill, so that a faulty start is not blamed on one.
    QCOMPARE(faultIn(readStore(), kind), QString());

    const QString lockFile = environment.path() + u"/kevora.ini.lock"_s;
    int killedWhileSyncing = 0;
    for (int kill = 0; kill < kills; ++kill) {
        QProcess writer;
        writer.start(QStringLiteral(KEVORA_STORE_WRITER),
                     {environment.path(), environment.keyFolder(), kind});
        // The writer prints "ready" after its first change is written, so the kill cannot fall in
        // its start-up. If nothing comes, its error output becomes the failure message.
        QVERIFY2(writer.waitForReadyRead(10000), writer.readAllStandardError().constData());
        QCOMPARE(writer.readLine().trimmed(), QByteArray("ready"));
        // Waits 0 to 19999 microseconds, so that the kills land at different points of a change.
        QThread::usleep(QRandomGenerator::global()->bounded(20000));
        writer.kill();
        QVERIFY(writer.waitForFinished(10000));
        // A writer that gave up after a failed change exits with code 2, which counts as a normal
        // exit; this makes sure that the kill is what ended it.
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
        // The store's lock is held from the read of the file to the replacement of it: a lock
        // left behind shows that the kill fell inside a change.
        if (QFile::exists(lockFile))
            ++killedWhileSyncing;

        StoreContents contents;
        try {
            contents = readStore();
        } catch (const std::exception& error) {
            QFAIL(qPrintable(u"after kill "_s + QString::number(kill) +
                             u": the store cannot be "
                             u"read: "_s +
                             QString::fromUtf8(error.what())));
        }
        const QString fault = faultIn(contents, kind);
        QVERIFY2(fault.isEmpty(),
                 qPrintable(u"after kill "_s + QString::number(kill) + u": "_s + fault));
    }
    qInfo("%d of %d kills fell inside a change of the store", killedWhileSyncing, kills);
    // Kills that all fell between changes would prove nothing, so at least one must have hit a
    // change.
    QVERIFY(killedWhileSyncing > 0);
}

void TestStoreSurvivesKill::quittingFinishesTheChangesAsked() {
    // A favorite toggled just before the window closes is still there on the next start.
    StorageTestEnvironment environment;
    // Account A is saved first so that finding B afterwards can only come from the writer.
    await(Storage::save(accountA()));
    QVERIFY(await(Favorites::toggle(keptFavorite())));
    await(RecentHistory::add(u"Kept"_s, keptRecentUrl(), std::nullopt));
    await(ResumePositions::leave(resumeAccount(), keptResumeItem(), 300, 7200));

    QProcess writer;
    writer.start(QStringLiteral(KEVORA_STORE_WRITER),
                 {environment.path(), environment.keyFolder(), u"quit"_s});
    // This kind prints no "ready"; the wait covers the whole life of the process, including the
    // changes still running when main returns.
    QVERIFY(writer.waitForFinished(30000));
    QCOMPARE(writer.exitStatus(), QProcess::NormalExit);
    QCOMPARE(writer.exitCode(), 0);

    const StoreContents contents = readStore();
    QCOMPARE(contents.account, std::optional(accountB()));
    // A failed comparison leaves the test, so the size is checked before the second entry is read.
    QCOMPARE(contents.favorites.size(), std::size_t(2));
    QCOMPARE(contents.favorites[1], toggledFavorite());
    // The newest entry is expected first, so the writer's address stands before the kept one; the
    // resume places below follow the same order.
    QCOMPARE(urlsOf(contents.recent), QStringList({recentUrlA(), keptRecentUrl()}));
    QCOMPARE(contents.resume.size(), std::size_t(2));
    QCOMPARE(contents.resume[0].item, movedResumeItem());
    QCOMPARE(contents.resume[0].seconds, 600);
}

QTEST_GUILESS_MAIN(TestStoreSurvivesKill)
#include "store_survives_kill_test.moc"
