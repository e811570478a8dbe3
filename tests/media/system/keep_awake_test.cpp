/*
 * Checks that KeepAwake asks the desktop's screensaver service for one inhibition and gives it
 * back, with the test playing the service. init() puts a fresh fake on the bus before each test
 * and cleanup() takes it off again. The tests switch a KeepAwake on and off, or let it go out of
 * scope, and compare what the fake has recorded. Those comparisons mostly retry, because the calls
 * reach the fake through the event loop.
 */
#include "media/system/keep_awake.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString service = u"org.freedesktop.ScreenSaver"_s;
const QString path = u"/org/freedesktop/ScreenSaver"_s;

/// The desktop's screensaver service as the session bus offers it, recording the calls.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QStringList applications;
    QList<uint> released;
    uint lastCookie = 0;

public Q_SLOTS:
    uint Inhibit(const QString& application, const QString&) {
        applications.append(application);
        // Counts from 1 in each fresh fake, so the first inhibition of a test is cookie 1, the
        // value the tests expect in `released`.
        return ++lastCookie;
    }
    void UnInhibit(uint cookie) { released.append(cookie); }
};

} // namespace

// Runs on a private session bus (dbus-run-session); the fake service sits on a second
// connection, so every call really travels through the bus.
class KeepAwakeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus");
        QCoreApplication::setApplicationName(u"kevora"_s);
    }

    void init() {
        m_fake = std::make_unique<FakeScreenSaver>();
        m_serviceBus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"screensaver"_s));
        QVERIFY(m_serviceBus->registerObject(path, m_fake.get(), QDBusConnection::ExportAllSlots));
        // The name comes after the object, so whoever sees the service appear can already call it.
        QVERIFY(m_serviceBus->registerService(service));
    }

    void cleanup() {
        m_serviceBus->unregisterService(service);
        m_serviceBus->unregisterObject(path);
        // Closes the connection under the name init() gave it, so the next init() opens a new one.
        QDBusConnection::disconnectFromBus(u"screensaver"_s);
        m_serviceBus.reset();
        m_fake.reset();
    }

    void inhibitsWhileActiveAndHandsTheCookieBack() {
        kevora::KeepAwake keepAwake;
        keepAwake.setActive(true);
        QTRY_COMPARE(m_fake->applications, QStringList{u"kevora"_s});
        keepAwake.setActive(true);
        // Only waiting can show that a second call does not come.
        QTest::qWait(100);
        QCOMPARE(m_fake->applications.size(), 1);
        keepAwake.setActive(false);
        QTRY_COMPARE(m_fake->released, QList<uint>{1});
        QVERIFY(!keepAwake.isActive());
    }

    void releasesACookieThatArrivesAfterTheEnd() {
        {
            kevora::KeepAwake keepAwake;
            // The test runs no event loop before the scope ends, so the fake gets to answer only
            // once the object is gone.
            keepAwake.setActive(true);
        }
        QTRY_COMPARE(m_fake->released, QList<uint>{1});
    }

    void releasesWhenDestroyedWhileActive() {
        {
            kevora::KeepAwake keepAwake;
            keepAwake.setActive(true);
            QTRY_COMPARE(m_fake->applications.size(), 1);
        }
        QTRY_COMPARE(m_fake->released, QList<uint>{1});
    }

    void withoutTheServiceNothingHappens() {
        // The object stays registered, but calls to the name now reach nobody.
        m_serviceBus->unregisterService(service);
        kevora::KeepAwake keepAwake;
        keepAwake.setActive(true);
        QTest::qWait(200);
        QVERIFY(keepAwake.isActive());
        keepAwake.setActive(false);
        QVERIFY(m_fake->applications.isEmpty());
    }

private:
    std::unique_ptr<FakeScreenSaver> m_fake;
    std::unique_ptr<QDBusConnection> m_serviceBus;
};

QTEST_GUILESS_MAIN(KeepAwakeTest)
#include "keep_awake_test.moc"
