// Protected values with the key in a private file, run where no session bus can be reached
// (tests/support/without_session_bus.sh).
#include "core/secrets/key_store_file.h"
#include "core/secrets/key_store_keyring.h"
#include "protected_value_test_cases.h"
#include "support/store_test_environment.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace kevora {

// Values go through protect and unprotect while the tests prepare or inspect the key file on disk.
// Most tests own a local environment; the table of unopenable values keeps its in m_environment,
// because its rows depend on one particular key.
class ProtectedValueKeyFileTest : public QObject {
    Q_OBJECT

private:
    // lstat looks at a link itself instead of its target. The mask drops the file type bits, so
    // 0100600 becomes 0600, and a missing file gives 0, which matches none of the expected modes.
    static mode_t modeOf(const QString& path) {
        struct stat status {};
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
            return 0;
        return status.st_mode & 07777;
    }

    static QByteArray contentsOf(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Returns the key so that a test can seal or open values without going through the key file.
    // It ends the program on failure because QVERIFY can't be used in a function that returns a
    // value.
    static ProtectedValueKey writeKeyFile(const QString& path, mode_t mode) {
        const ProtectedValueKey key = ProtectedValueKey::random();
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(key.data()), ProtectedValueKey::size) !=
                static_cast<qint64>(ProtectedValueKey::size))
            qFatal("cannot write a key file");
        // Closing flushes the buffered bytes, so the complete key is on disk before anyone reads
        // it. The mode is set afterwards because the one given at creation depends on the umask.
        file.close();
        ::chmod(QFile::encodeName(path).constData(), mode);
        return key;
    }

private Q_SLOTS:
    // With a keyring that answers, the key would not have to come from the file. A failure here
    // makes Qt Test skip the other tests.
    void initTestCase() { QVERIFY(!KeyringKeyStore().lookup().answered); }

    void keyFileIsCreatedPrivateAndKeptForTheNextRun() {
        std::optional<QString> stored;
        QByteArray key;
        {
            const StorageTestEnvironment firstRun;
            stored = test::await(protect(u"kept across runs"_s));
            // The first protect creates both folder and file, and neither may be open to group or
            // others.
            QCOMPARE(modeOf(firstRun.keyFile()), mode_t(0600));
            QCOMPARE(modeOf(firstRun.keyFolder()), mode_t(0700));
            key = contentsOf(firstRun.keyFile());
            QCOMPARE(key.size(), qsizetype(ProtectedValueKey::size));

            // The next run of the app finds the same file: forget the key, keep the folder.
            setProtectionKeyFolder(firstRun.keyFolder());
            QCOMPARE(test::await(unprotect(*stored)),
                     std::optional<QString>(u"kept across runs"_s));
            // The same bytes as before show that the second run read the key and did not make a
            // new one.
            QCOMPARE(contentsOf(firstRun.keyFile()), key);
        }
    }

    void existingKeyFileIsUsed() {
        const StorageTestEnvironment environment;
        // Written before the first protect, which must pick this key up and not create its own.
        const ProtectedValueKey key = writeKeyFile(environment.keyFile(), 0600);
        const QString stored = test::await(protect(u"sealed"_s));
        // Opens the value with the key directly, so a different key used by protect would show.
        QCOMPARE(openWithKey(key, QByteArray::fromBase64(stored.toLatin1())),
                 std::optional<QByteArray>("sealed"));
    }

    // Each row breaks one rule: the first three have the right 32 bytes with a wrong mode, the
    // last two the right mode 0600 with one byte too few or too many.
    void wideOrDamagedKeyFileIsRefusedAndLeftAlone_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("size");
        QTest::newRow("readable by all (0644)") << 0644 << 32;
        QTest::newRow("readable by the group (0640)") << 0640 << 32;
        QTest::newRow("executable (0700)") << 0700 << 32;
        QTest::newRow("too short") << 0600 << 31;
        QTest::newRow("too long") << 0600 << 33;
    }
    void wideOrDamagedKeyFileIsRefusedAndLeftAlone() {
        QFETCH(int, mode);
        QFETCH(int, size);
        const StorageTestEnvironment environment;
        const ProtectedValueKey key =
            writeKeyFile(environment.keyFile(), static_cast<mode_t>(mode));
        // writeKeyFile writes a full key, so the wrong length is made here by cutting the file or
        // extending it.
        QFile::resize(environment.keyFile(), size);
        ::chmod(QFile::encodeName(environment.keyFile()).constData(), static_cast<mode_t>(mode));
        const QByteArray before = contentsOf(environment.keyFile());
        // Sealed with the complete key held in memory, whatever has become of the file.
        const QString sealedBefore = QString::fromLatin1(sealWithKey(key, "x").toBase64());

        // Protecting throws so that no value is stored unprotected, whereas unprotecting merely
        // reports that there is no value.
        QVERIFY_THROWS_EXCEPTION(ProtectionUnavailableError, test::await(protect(u"secret"_s)));
        QCOMPARE(test::await(unprotect(sealedBefore)), std::nullopt);
        // Replacing a refused file with a fresh key would make the values sealed under the old one
        // unreadable for good.
        QCOMPARE(contentsOf(environment.keyFile()), before);
        QCOMPARE(modeOf(environment.keyFile()), static_cast<mode_t>(mode));

        // Once the user narrows the file, the same key opens the values sealed under it.
        if (size == static_cast<int>(ProtectedValueKey::size)) {
            ::chmod(QFile::encodeName(environment.keyFile()).constData(), 0600);
            // Works in the same run, so a refusal is not remembered: the file is looked at again
            // on the next call.
            QCOMPARE(test::await(unprotect(sealedBefore)), std::optional<QString>(u"x"_s));
        }
    }

    void linkedKeyFileIsRefused() {
        const StorageTestEnvironment environment;
        const QString target = environment.path() + u"/elsewhere.key"_s;
        // The target has the right size and mode, which leaves the link as the reason for the
        // refusal.
        writeKeyFile(target, 0600);
        // The environment's key folder has to exist before a link can be placed in it.
        QVERIFY(QDir().mkpath(environment.keyFolder()));
        QVERIFY(QFile::link(target, environment.keyFile()));
        QVERIFY_THROWS_EXCEPTION(ProtectionUnavailableError, test::await(protect(u"secret"_s)));
    }

    void roundTrip_data() { protected_value_cases::addRoundTripRows(); }
    void roundTrip() {
        const StorageTestEnvironment environment;
        QFETCH(QString, plain);
        protected_value_cases::checkRoundTrip(plain);
    }

    void unopenableGivesNoValue_data() {
        // The rows are sealed under the key this environment makes, which the test then uses.
        m_environment = std::make_unique<StorageTestEnvironment>();
        // Protecting any value creates the key file, which is then read directly to get the key
        // for the rows.
        test::await(protect(u"make the key"_s));
        const FileKeyStore::Found found =
            FileKeyStore(m_environment->keyFile().toStdString()).read();
        // Leaves before the empty optional would be dereferenced.
        QVERIFY(found.key);
        protected_value_cases::addUnopenableRows(*found.key);
    }
    // Makes no environment of its own: that would bring another key, and rows meant to fail for
    // other reasons would fail because of it.
    void unopenableGivesNoValue() {
        QFETCH(QString, stored);
        QCOMPARE(test::await(unprotect(stored)), std::nullopt);
    }

    // Text that is already JSON passes through as it is, which is how lists stored in plain form
    // can still be read.
    void plainJsonIsReturnedUnchanged_data() { protected_value_cases::addPlainJsonRows(); }
    void plainJsonIsReturnedUnchanged() {
        QFETCH(QString, stored);
        QCOMPARE(test::await(unprotect(stored)), std::optional<QString>(stored));
    }

private:
    // Outlives the data function that fills it, so the key file stays in place while the rows run.
    std::unique_ptr<StorageTestEnvironment> m_environment;
};

} // namespace kevora

QTEST_GUILESS_MAIN(kevora::ProtectedValueKeyFileTest)
#include "protected_value_key_file_test.moc"
