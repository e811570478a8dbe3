// The account entry on a real preference store; run once with the key in a private keyring and
// once with a key file where no session bus answers.
#include "core/errors/format_error.h"
#include "core/personal/account_storage.h"
#include "core/secrets/key_store_keyring.h"
#include "support/store_test_environment.h"

#include <QFile>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace kevora {

// Tests of Storage against a store that holds one text under "xtream_account". Each test makes its
// own environment, and firstRunHasNoAccount needs that to start without an entry.
class StorageTest : public QObject {
    Q_OBJECT

private:
    // Reads the raw text past Storage, so a test can tell what is stored from what load() makes of
    // it. A missing entry comes back as an empty text.
    static QString storedEntry(const StorageTestEnvironment& environment) {
        return environment.settings()->value(u"xtream_account"_s).toString();
    }

private Q_SLOTS:
    // No entry is an ordinary state: the result is an empty optional, not an exception.
    void firstRunHasNoAccount() {
        const StorageTestEnvironment environment;
        QCOMPARE(test::await(Storage::load()), std::nullopt);
    }

    // The three texts must come back unchanged: no trimming of blanks, no completing of the
    // address, no loss of quotes, backslashes or control characters such as U+0001, which JSON can
    // hold only in escaped form.
    void savedAccountLoadsFieldByField_data() {
        QTest::addColumn<QString>("serverUrl");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::newRow("plain") << u"http://tv.example:8080"_s << u"alice"_s << u"secret"_s;
        QTest::newRow("blanks kept") << u"  tv.example/ "_s << u" al ice "_s << u" p w "_s;
        QTest::newRow("non-ASCII") << u"http://télé.example"_s << u"Zoë"_s << u"пароль🎬"_s;
        QTest::newRow("JSON specials") << u"http://x"_s << u"a\"b\\c"_s << u"\n\t\u0001/&#+%"_s;
        // An account of empty texts is still an account and must not be confused with none.
        QTest::newRow("empty texts") << QString() << QString() << QString();
    }
    void savedAccountLoadsFieldByField() {
        QFETCH(QString, serverUrl);
        QFETCH(QString, username);
        QFETCH(QString, password);
        const StorageTestEnvironment environment;
        const XtreamAccount account(serverUrl, username, password);
        test::await(Storage::save(account));

        const QString stored = storedEntry(environment);
        // The stored text is passed as the message, so a failure shows what was written instead.
        QVERIFY2(isProtectedForm(stored), qPrintable(stored));
        QCOMPARE(test::await(Storage::load()), std::optional<XtreamAccount>(account));
    }

    void saveReplacesTheEarlierAccount() {
        const StorageTestEnvironment environment;
        test::await(Storage::save(XtreamAccount(u"http://a"_s, u"first"_s, u"1"_s)));
        const XtreamAccount second(u"http://b"_s, u"second"_s, u"2"_s);
        test::await(Storage::save(second));
        QCOMPARE(test::await(Storage::load()), std::optional<XtreamAccount>(second));
    }

    // Five calls are started in order and awaited in another. Each load must see the writes asked
    // for before it and none asked for after it: the first gives the second account, although the
    // clear is already under way when it is awaited.
    void readsAskedAfterWritesSeeThem() {
        // Nothing awaited in between, as when a screen starts one call after another.
        const StorageTestEnvironment environment;
        const XtreamAccount second(u"http://b"_s, u"second"_s, u"2"_s);
        QCoro::Task<> firstSave = Storage::save(XtreamAccount(u"http://a"_s, u"first"_s, u"1"_s));
        QCoro::Task<> secondSave = Storage::save(second);
        QCoro::Task<std::optional<XtreamAccount>> afterSaves = Storage::load();
        QCoro::Task<> clearing = Storage::clear();
        QCoro::Task<std::optional<XtreamAccount>> afterClear = Storage::load();
        QCOMPARE(test::await(std::move(afterClear)), std::nullopt);
        QCOMPARE(test::await(std::move(afterSaves)), std::optional<XtreamAccount>(second));
        // Awaiting the writes as well brings out an exception from one of them and makes sure they
        // have ended before the environment goes away.
        test::await(std::move(firstSave));
        test::await(std::move(secondSave));
        test::await(std::move(clearing));
    }

    // The other two lists live in the same store, so clearing must remove one entry and not empty
    // the store. Their texts are compared unchanged; one is not even JSON.
    void clearRemovesOnlyTheAccount() {
        const StorageTestEnvironment environment;
        test::await(Storage::save(XtreamAccount(u"http://a"_s, u"u"_s, u"p"_s)));
        const QStringList favorites{u"{\"id\":1}"_s};
        const QStringList recent{u"c2VhbGVk"_s, u"{\"title\":\"t\"}"_s};
        environment.settings()->setValue(u"favorites_v1"_s, favorites);
        environment.settings()->setValue(u"recent_v1"_s, recent);

        test::await(Storage::clear());
        QCOMPARE(test::await(Storage::load()), std::nullopt);
        QCOMPARE(environment.settings()->value(u"favorites_v1"_s).toStringList(), favorites);
        QCOMPARE(environment.settings()->value(u"recent_v1"_s).toStringList(), recent);
        // Clearing again without an entry must not throw.
        test::await(Storage::clear());
    }

    // An entry may also be a plain JSON object. It is recognised despite blanks before the brace,
    // and its members may come in a different order or beside unknown ones.
    void plainEntryIsReadAndStoredProtectedOnTheNextSave_data() {
        QTest::addColumn<QString>("plain");
        QTest::newRow("as written") << u"{\"serverUrl\":\"http://a\",\"username\":\"u\","
                                       u"\"password\":\"p\"}"_s;
        QTest::newRow("blanks before and inside")
            << u" \n\t{ \"serverUrl\" : \"http://a\", \"username\":\"u\", \"password\":\"p\" }"_s;
        QTest::newRow("other member order and extra members")
            << u"{\"password\":\"p\",\"extra\":1,\"username\":\"u\",\"serverUrl\":\"http://a\"}"_s;
    }
    void plainEntryIsReadAndStoredProtectedOnTheNextSave() {
        QFETCH(QString, plain);
        const StorageTestEnvironment environment;
        environment.settings()->setValue(u"xtream_account"_s, plain);
        const std::optional<XtreamAccount> account = test::await(Storage::load());
        QCOMPARE(account,
                 std::optional<XtreamAccount>(XtreamAccount(u"http://a"_s, u"u"_s, u"p"_s)));
        // Loading alone does not rewrite the entry; it stays plain until the save below replaces
        // it with the protected form.
        QCOMPARE(storedEntry(environment), plain);

        test::await(Storage::save(*account));
        QVERIFY(isProtectedForm(storedEntry(environment)));
        QCOMPARE(test::await(Storage::load()), account);
    }

    // These texts start like a JSON object but hold no complete account. They raise FormatError,
    // in contrast to entryThatDoesNotDecryptGivesNone, where the result is empty. A number is not
    // converted to a text, and null does not count as empty.
    void unreadableAccountFailsAndStays_data() {
        QTest::addColumn<QString>("plain");
        QTest::newRow("no password") << u"{\"serverUrl\":\"http://a\",\"username\":\"u\"}"_s;
        QTest::newRow("number password")
            << u"{\"serverUrl\":\"http://a\",\"username\":\"u\",\"password\":1234}"_s;
        QTest::newRow("null user name")
            << u"{\"serverUrl\":\"http://a\",\"username\":null,\"password\":\"p\"}"_s;
        QTest::newRow("not JSON after the brace") << u"{serverUrl: http://a}"_s;
    }
    void unreadableAccountFailsAndStays() {
        QFETCH(QString, plain);
        const StorageTestEnvironment environment;
        environment.settings()->setValue(u"xtream_account"_s, plain);
        QVERIFY_THROWS_EXCEPTION(FormatError, test::await(Storage::load()));
        // The failed load must leave the entry as it was, neither deleted nor replaced.
        QCOMPARE(storedEntry(environment), plain);
    }

    // The entry decrypts properly but contains an array. Since the protection is intact, this is a
    // format error and not a missing account.
    void protectedEntryWithoutAnAccountFails() {
        const StorageTestEnvironment environment;
        environment.settings()->setValue(u"xtream_account"_s,
                                         test::await(protect(u"[\"not an object\"]"_s)));
        QVERIFY_THROWS_EXCEPTION(FormatError, test::await(Storage::load()));
    }

    void entryThatDoesNotDecryptGivesNone_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("not Base64") << u"not an account"_s;
        // Sixty bytes encode to eighty characters without padding, so this is well-formed Base64
        // and can only fail in a later step than the row before.
        QTest::newRow("Base64 of random bytes")
            << QString::fromLatin1(QByteArray(60, '\x5A').toBase64());
        QTest::newRow("empty") << QString();
    }
    void entryThatDoesNotDecryptGivesNone() {
        QFETCH(QString, stored);
        const StorageTestEnvironment environment;
        environment.settings()->setValue(u"xtream_account"_s, stored);
        QCOMPARE(test::await(Storage::load()), std::nullopt);
        // Giving none does not remove the entry.
        QCOMPARE(storedEntry(environment), stored);
    }

    void saveFailsWhenNothingCanProtectIt() {
        // The refusal below is about the key file, so with a keyring that answers there would be
        // nothing to refuse.
        if (KeyringKeyStore().lookup().answered)
            QSKIP("the keyring always gives a key; this case needs the key-file run");
        const StorageTestEnvironment environment;
        const XtreamAccount earlier(u"http://a"_s, u"u"_s, u"p"_s);
        // This save works and leaves an entry to compare with later.
        test::await(Storage::save(earlier));
        const QString before = storedEntry(environment);

        // A key file that others may read is refused; the account must not be stored in clear.
        ::chmod(QFile::encodeName(environment.keyFile()).constData(), 0644);
        setProtectionKeyFolder(environment.keyFolder());
        QVERIFY_THROWS_EXCEPTION(
            ProtectionUnavailableError,
            test::await(Storage::save(XtreamAccount(u"http://b"_s, u"v"_s, u"q"_s))));
        // Compares the raw text, since loading would need the refused key. Equality shows that the
        // failed save wrote nothing, neither the new account nor an empty entry.
        QCOMPARE(storedEntry(environment), before);
    }

    // A store that cannot be written gives a different error from a missing key, and it has to
    // reach whoever awaits the save instead of being lost.
    void saveFailsWhenTheStoreCannotBeWritten() {
        const StorageTestEnvironment environment;
        environment.blockStore();
        QVERIFY_THROWS_EXCEPTION(
            PreferenceStoreError,
            test::await(Storage::save(XtreamAccount(u"http://a"_s, u"u"_s, u"p"_s))));
    }
};

} // namespace kevora

// Creates a QCoreApplication without a GUI, which provides the event loop for awaited tasks.
QTEST_GUILESS_MAIN(kevora::StorageTest)
#include "account_storage_test.moc"
