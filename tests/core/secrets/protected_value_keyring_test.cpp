// Protected values with the key in the login keyring, run inside a private session bus with an
// unlocked gnome-keyring (tests/support/with_private_keyring.sh).
#include "core/secrets/key_store.h"
#include "core/secrets/key_store_file.h"
#include "core/secrets/key_store_keyring.h"
#include "protected_value_test_cases.h"
#include "support/store_test_environment.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace kevora {

// Runs protect and unprotect with the key in the session's keyring instead of a key file. Each
// test builds its own StorageTestEnvironment, but the keyring is shared and keeps its key from one
// test to the next. Slot order therefore matters, and Qt Test runs slots as declared: the first
// needs an empty keyring, the second makes the key there, and the later ones, with the rows built
// from keyringKey(), rely on it.
class ProtectedValueKeyringTest : public QObject {
    Q_OBJECT

private:
    static ProtectedValueKey keyringKey() {
        const KeyringKeyStore::Found found = KeyringKeyStore().lookup();
        // QVERIFY cannot be used in a function that returns a value, so a missing key ends the
        // whole run.
        if (!found.answered || !found.key)
            qFatal("the private keyring holds no key");
        return *found.key;
    }

private Q_SLOTS:
    // Runs first, while the private keyring is still empty.
    void keyFileFromAnEarlierRunWinsOverAnEmptyKeyring() {
        const StorageTestEnvironment environment;
        const ProtectedValueKey earlier = ProtectedValueKey::random();
        QCOMPARE(FileKeyStore(environment.keyFile().toStdString()).create(earlier), earlier);

        const std::optional<ProtectedValueKey> key =
            KeyStore(environment.keyFile().toStdString()).findOrCreate();
        QCOMPARE(key, earlier);
        const KeyringKeyStore::Found inKeyring = KeyringKeyStore().lookup();
        // Checked first, since a keyring that gave no answer would also show no key and pass for
        // an empty one.
        QVERIFY(inKeyring.answered);
        QVERIFY(!inKeyring.key);
    }

    void keyIsMadeInTheKeyringAndNoFileIsWritten() {
        const StorageTestEnvironment environment;
        const QString stored = test::await(protect(u"secret"_s));
        QVERIFY(!QFile::exists(environment.keyFile()));
        // Opening with the key read straight from the keyring shows that protect sealed with that
        // very key.
        QCOMPARE(openWithKey(keyringKey(), QByteArray::fromBase64(stored.toLatin1())),
                 std::optional<QByteArray>("secret"));
    }

    void valueSealedOnOneRunOpensOnTheNext() {
        std::optional<QString> stored;
        {
            const StorageTestEnvironment firstRun;
            stored = test::await(protect(u"kept across runs"_s));
        }
        // A new key folder forgets the key this process found, as a new run would.
        const StorageTestEnvironment nextRun;
        QCOMPARE(test::await(unprotect(*stored)), std::optional<QString>(u"kept across runs"_s));
        QVERIFY(!QFile::exists(nextRun.keyFile()));
    }

    void roundTrip_data() { protected_value_cases::addRoundTripRows(); }
    void roundTrip() {
        const StorageTestEnvironment environment;
        QFETCH(QString, plain);
        protected_value_cases::checkRoundTrip(plain);
    }

    // The rows are built before the slot body runs, so the keyring must already hold the key by
    // then.
    void unopenableGivesNoValue_data() { protected_value_cases::addUnopenableRows(keyringKey()); }
    void unopenableGivesNoValue() {
        const StorageTestEnvironment environment;
        QFETCH(QString, stored);
        QCOMPARE(test::await(unprotect(stored)), std::nullopt);
    }

    void plainJsonIsReturnedUnchanged_data() { protected_value_cases::addPlainJsonRows(); }
    void plainJsonIsReturnedUnchanged() {
        const StorageTestEnvironment environment;
        QFETCH(QString, stored);
        QCOMPARE(test::await(unprotect(stored)), std::optional<QString>(stored));
    }
};

} // namespace kevora

QTEST_GUILESS_MAIN(kevora::ProtectedValueKeyringTest)
#include "protected_value_keyring_test.moc"
