// No secret in clear: a driver signs in, browses categories, plays streams whose addresses carry
// the password, favorites, records a recent entry, plays from the favorites and recent screens
// and logs out (the steps of secret_steps.cpp), in a home folder of its own with every log it
// has turned up as far as it goes (mpv's included); afterwards no file under that home and
// nothing the driver printed (standard output and error, which carry Qt's messages and QML
// warnings) holds the password in any form, nor a stream address, which carries it, nor the
// address of an image that failed to load.
#include "secret_scan.h"
#include "secret_values.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace kevora::test;

namespace {

/// The output with every secret form replaced, fit to be shown in a failure report.
QString redacted(QByteArray output) {
    for (const QByteArray& form :
         {secretPassword().toUtf8(), QUrl::toPercentEncoding(secretPassword()),
          QUrl::toPercentEncoding(secretPassword(), "!$&'()*+,;=:@"), QByteArray("Kx9Qz3Ty8")})
        output.replace(form, "<password>");
    return QString::fromUtf8(output);
}

bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

class TestNoSecretInClear : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void scanFindsEveryForm();
    void nothingHoldsThePassword();

private:
    SecretScan m_scan;
    /// What nothing printed may hold: the secrets, and the address of an image that fails.
    SecretScan m_printScan;
    QString m_home;
};

void TestNoSecretInClear::initTestCase() {
    m_scan.addSecret(u"password"_s, secretPassword());
    // The part of the password no encoding changes: a stream address in any form holds it.
    m_scan.addSecret(u"password's core"_s, u"Kx9Qz3Ty8"_s);
    m_printScan = m_scan;
    m_printScan.addSecret(u"failing logo's address"_s, failingLogo());
    // The home of the private keyring's session: thrown away with it, never the user's own.
    m_home = QDir::homePath() + u"/user"_s;
    QVERIFY(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"));
    QVERIFY(QDir().mkpath(m_home));
}

void TestNoSecretInClear::scanFindsEveryForm() {
    const QString canary = m_home + u"/canary"_s;
    for (const QByteArray& form :
         {secretPassword().toUtf8(), QUrl::toPercentEncoding(secretPassword()),
          QByteArray(reinterpret_cast<const char*>(secretPassword().utf16()),
                     secretPassword().size() * 2)}) {
        QVERIFY(writeFile(canary, "before " + form + " after"));
        QVERIFY(!m_scan.findInFolder(m_home).isEmpty());
    }
    QVERIFY(QFile::remove(canary));
    QCOMPARE(m_scan.findInFolder(m_home), QStringList());
}

void TestNoSecretInClear::nothingHoldsThePassword() {
    // mpv as talkative as its surroundings can make it: a configuration asking for a log file at
    // the most verbose level and for saved positions, and the verbosity variable.
    const QString mpvHome = m_home + u"/.config/mpv"_s;
    QVERIFY(QDir().mkpath(mpvHome));
    const QString mpvConfig = u"log-file="_s + m_home + u"/mpv.log\nmsg-level=all=trace\n"_s +
                              u"terminal=yes\nsave-position-on-quit=yes\n"_s;
    QVERIFY(writeFile(mpvHome + u"/mpv.conf"_s, mpvConfig.toUtf8()));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, m_home);
    environment.insert(u"XDG_CONFIG_HOME"_s, m_home + u"/.config"_s);
    environment.insert(u"XDG_DATA_HOME"_s, m_home + u"/.local/share"_s);
    environment.insert(u"XDG_CACHE_HOME"_s, m_home + u"/.cache"_s);
    environment.insert(u"XDG_STATE_HOME"_s, m_home + u"/.local/state"_s);
    environment.insert(u"TMPDIR"_s, m_home + u"/tmp"_s);
    environment.insert(u"MPV_HOME"_s, mpvHome);
    environment.insert(u"MPV_VERBOSE"_s, u"99"_s);
    environment.insert(u"QT_LOGGING_RULES"_s, u"kevora.*=true"_s);
    environment.insert(u"QT_FORCE_STDERR_LOGGING"_s, u"1"_s);
    QVERIFY(QDir().mkpath(m_home + u"/tmp"_s));

    QProcess driver;
    driver.setProcessEnvironment(environment);
    driver.start(QStringLiteral(KEVORA_SECRET_DRIVER), {});
    QVERIFY(driver.waitForStarted());
    QByteArray output;
    const bool stepsDone = QTest::qWaitFor(
        [&] {
            driver.waitForReadyRead(100);
            output += driver.readAllStandardOutput();
            return output.contains(stepsDoneLine) || driver.state() == QProcess::NotRunning;
        },
        240000);
    // The files while the app still holds them, then again once it has gone.
    const QStringList whileRunning = m_scan.findInFolder(m_home);
    driver.write("\n");
    driver.closeWriteChannel();
    QVERIFY(driver.waitForFinished(60000));
    output += driver.readAllStandardOutput();
    const QByteArray errors = driver.readAllStandardError();
    const QString report =
        u"--- stdout:\n"_s + redacted(output) + u"--- stderr:\n"_s + redacted(errors);
    QVERIFY2(stepsDone, qPrintable(report));
    QVERIFY2(driver.exitStatus() == QProcess::NormalExit && driver.exitCode() == 0,
             qPrintable(report));

    QStringList findings = whileRunning + m_scan.findInFolder(m_home);
    findings << m_printScan.findIn(output, u"standard output"_s)
             << m_printScan.findIn(errors, u"standard error"_s);
    QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n') + u'\n' + report));
    QVERIFY2(!QFile::exists(m_home + u"/mpv.log"_s), "mpv wrote a log file");
}

QTEST_GUILESS_MAIN(TestNoSecretInClear)
#include "no_secret_in_clear_test.moc"
