#include "app/home/support_link.h"

#include "app/common/guarded_await.h"
#include "core/store/preference_store.h"

#include <QQmlEngine>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace kevora {
namespace {

void openWith(QQmlEngine* engine, const QString& link) {
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return;
    // The launcher belongs to the host's plugins, which register it at run time.
    const int type = qmlTypeId("Kevora.Plugins", 1, 0, "UrlLauncher");
    if (type < 0)
        return;
    QObject* launcher = engine->singletonInstance<QObject*>(type);
    if (launcher == nullptr)
        return;
    bool opened = false;
    // Whether a handler took the link is not looked at: there is nothing to tell the user.
    QMetaObject::invokeMethod(launcher, "open", Q_RETURN_ARG(bool, opened),
                              Q_ARG(QString, url.toString()));
}

} // namespace

QString SupportLink::preferenceKey() {
    return u"support_chat_url_v1"_s;
}

QString SupportLink::builtIn() {
    return QStringLiteral(KEVORA_SUPPORT_CHAT_URL);
}

QCoro::Task<QString> SupportLink::current() {
    std::optional<QString> override;
    try {
        override = co_await PreferenceStore::shared().text(preferenceKey());
    } catch (const PreferenceStoreError&) {
        // An unreadable store leaves the built-in link.
    }
    if (override && !override->trimmed().isEmpty())
        co_return *override;
    co_return builtIn();
}

void SupportLink::open(QQmlEngine* engine) {
    guardedAwait(engine, current(), [engine](TaskOutcome<QString> link) {
        if (link.succeeded())
            openWith(engine, link.value());
    });
}

} // namespace kevora
