#include "media/system/keep_awake.h"

#include <QCoreApplication>

#if defined(_WIN32)
#include "media/system/keep_awake_win32.h"
#else
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <optional>
#endif

using namespace Qt::StringLiterals;

namespace kevora {

#if defined(_WIN32)

struct KeepAwake::Request {
    bool wanted = false;
};

void KeepAwake::setActive(bool active) {
    if (active == m_request->wanted)
        return;
    m_request->wanted = active;
    if (active)
        DisplayAwakeRequest::acquire();
    else
        DisplayAwakeRequest::release();
}

#else

namespace {

const QString screenSaverService = u"org.freedesktop.ScreenSaver"_s;
const QString screenSaverPath = u"/org/freedesktop/ScreenSaver"_s;

// Only a bus the session already has: asking for the session bus without one would make libdbus
// start a bus daemon of its own for this process.
bool sessionBusExists() {
    static const bool exists = [] {
        if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
            return true;
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        return !runtime.isEmpty() && QFileInfo::exists(runtime + u"/bus"_s);
    }();
    return exists;
}

QDBusMessage screenSaverCall(const QString& method, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(screenSaverService, screenSaverPath,
                                                          screenSaverService, method);
    message.setArguments(arguments);
    return message;
}

} // namespace

// Outlives the KeepAwake object while an Inhibit call is on its way, so that a cookie that
// arrives after the object is gone is still handed back.
struct KeepAwake::Request {
    bool wanted = false;
    bool pending = false;
    std::optional<uint> cookie;

    void release() {
        if (!cookie)
            return;
        QDBusConnection::sessionBus().asyncCall(screenSaverCall(u"UnInhibit"_s, {*cookie}));
        cookie.reset();
    }
};

void KeepAwake::setActive(bool active) {
    const std::shared_ptr<Request> request = m_request;
    request->wanted = active;
    if (!active) {
        request->release();
        return;
    }
    if (request->cookie || request->pending || !sessionBusExists())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    const QString application = QCoreApplication::applicationName().isEmpty()
                                    ? u"Kevora"_s
                                    : QCoreApplication::applicationName();
    request->pending = true;
    auto* watcher = new QDBusPendingCallWatcher(
        bus.asyncCall(screenSaverCall(u"Inhibit"_s, {application, u"Playing video"_s})));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [request](QDBusPendingCallWatcher* call) {
                         call->deleteLater();
                         request->pending = false;
                         const QDBusPendingReply<uint> reply = *call;
                         if (reply.isError())
                             return;
                         request->cookie = reply.value();
                         if (!request->wanted)
                             request->release();
                     });
}

#endif

// What each platform keeps in Request differs; owning and reading it does not.
KeepAwake::KeepAwake(QObject* parent)
    : QObject(parent)
    , m_request(std::make_shared<Request>()) {}

KeepAwake::~KeepAwake() {
    setActive(false);
}

bool KeepAwake::isActive() const {
    return m_request->wanted;
}

} // namespace kevora
