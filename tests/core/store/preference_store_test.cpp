// The preference store on a real INI file in a temporary folder.
#include "support/store_test_environment.h"

using namespace Qt::StringLiterals;

namespace kevora {

// Writes preferences through PreferenceStore::shared() and reads them back, awaiting each task so
// that its failure surfaces as an exception in the test. Each test makes its
// StorageTestEnvironment before it asks for the shared store, so that it works on a folder of its
// own. The rows are texts and lists that an INI file could easily confuse with its own syntax; the
// last two tests expect PreferenceStoreError.
class PreferenceStoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void absentKeysGiveNothing() {
        const StorageTestEnvironment environment;
        const PreferenceStore store = PreferenceStore::shared();
        QCOMPARE(test::await(store.text(u"xtream_account"_s)), std::nullopt);
        QCOMPARE(test::await(store.textList(u"recent_v1"_s)), std::nullopt);
    }

    void textRoundTrip_data() {
        QTest::addColumn<QString>("value");
        // An empty text that was written must come back as a value, unlike the absent key above,
        // which gives nullopt.
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks and commas") << u"  a, b ; c  "_s;
        QTest::newRow("quotes, backslashes, line breaks") << u"\"q\" \\ \n\r\t end"_s;
        // QSettings marks non-text variants with a leading '@' in INI files, so a text that starts
        // this way has to be escaped to come back as text.
        QTest::newRow("starts like a Qt variant") << u"@Invalid()"_s;
        QTest::newRow("non-ASCII") << u"Zoë 東京 🎬"_s;
        // Written raw, the second line would read as a key of its own.
        QTest::newRow("equals and brackets") << u"[General]\nkey=value"_s;
    }
    void textRoundTrip() {
        QFETCH(QString, value);
        const StorageTestEnvironment environment;
        test::await(PreferenceStore::shared().setText(u"xtream_account"_s, value));
        QCOMPARE(test::await(PreferenceStore::shared().text(u"xtream_account"_s)),
                 std::optional<QString>(value));
    }

    void listRoundTrip_data() {
        QTest::addColumn<QStringList>("value");
        QTest::newRow("empty") << QStringList();
        // A list of one has no separator to show that it is a list, and the comma here belongs to
        // the entry.
        QTest::newRow("one") << QStringList{u"{\"a\":\"x, y\"}"_s};
        // Must stay distinct from the empty list above: one entry, not none.
        QTest::newRow("one empty text") << QStringList{QString()};
        QTest::newRow("several awkward")
            << QStringList{u"@a,b"_s, u"é\n\"q\" \\ ; #"_s, QString(), u" lead and trail "_s};
        // The order counts too: sorted as text, "entry 10" would come before "entry 2" and the
        // comparison would fail.
        QTest::newRow("many") << [] {
            QStringList many;
            for (int i = 0; i < 25; ++i)
                many << u"entry %1"_s.arg(i);
            return many;
        }();
    }
    void listRoundTrip() {
        QFETCH(QStringList, value);
        const StorageTestEnvironment environment;
        test::await(PreferenceStore::shared().setTextList(u"favorites_v1"_s, value));
        QCOMPARE(test::await(PreferenceStore::shared().textList(u"favorites_v1"_s)),
                 std::optional<QStringList>(value));
    }

    void removeTakesOnlyItsKey() {
        const StorageTestEnvironment environment;
        const PreferenceStore store = PreferenceStore::shared();
        test::await(store.setText(u"xtream_account"_s, u"a"_s));
        test::await(store.setTextList(u"recent_v1"_s, {u"b"_s}));
        test::await(store.remove(u"xtream_account"_s));
        // Removing a key that was never written has to finish quietly, as await would rethrow an
        // error.
        test::await(store.remove(u"never_written"_s));
        QCOMPARE(test::await(store.text(u"xtream_account"_s)), std::nullopt);
        QCOMPARE(test::await(store.textList(u"recent_v1"_s)),
                 std::optional<QStringList>(QStringList{u"b"_s}));
    }

    void writesReachTheFileAtOnce() {
        const StorageTestEnvironment environment;
        test::await(PreferenceStore::shared().setText(u"xtream_account"_s, u"v"_s));
        // Read through the environment's settings and not through the store, so that a value the
        // store merely remembers is not enough.
        QCOMPARE(environment.settings()->value(u"xtream_account"_s).toString(), u"v"_s);
    }

    void listUnderATextKeyFails() {
        const StorageTestEnvironment environment;
        // This write stands outside the check below and has to succeed; only reading the list as
        // text may throw.
        test::await(PreferenceStore::shared().setTextList(u"xtream_account"_s, {u"a"_s, u"b"_s}));
        QVERIFY_THROWS_EXCEPTION(PreferenceStoreError,
                                 test::await(PreferenceStore::shared().text(u"xtream_account"_s)));
    }

    void unwritableStoreFailsTheWrite() {
        const StorageTestEnvironment environment;
        // Blocked before the first write, so the error has to come out of the awaited setText
        // itself.
        environment.blockStore();
        QVERIFY_THROWS_EXCEPTION(
            PreferenceStoreError,
            test::await(PreferenceStore::shared().setText(u"xtream_account"_s, u"v"_s)));
    }
};

} // namespace kevora

QTEST_GUILESS_MAIN(kevora::PreferenceStoreTest)
#include "preference_store_test.moc"
