// The app's entry: the engine calls it once, after the native plugins have registered.
#include "backend/app_assets.h"
#include "backend/first_screen_preload.h"
#include "backend/image_policy.h"
#include "backend/stored_account_read.h"
#include "kevora/app_host.h"
#include "media/media_library.h"

#include <QCoreApplication>
#include <QLocale>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KevoraPlugin)

using namespace Qt::StringLiterals;

extern "C" KEVORA_APP_EXPORT void kevora_app_main(kevora::AppHost* host) {
    // The toolkit first: style, locale and names are read when the first control is made.
    QQuickStyle::setStyle(u"Material"_s);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCoreApplication::setOrganizationName(u"Kevora"_s);
    QCoreApplication::setApplicationName(u"kevora"_s);
    // The first screen depends on the stored account: its read (and the lookup of the key that
    // opens it, on a worker) runs while the engine loads, instead of after.
    kevora::StoredAccountRead::begin();
    // Before the first player: the media library's process-wide set-up.
    kevora::MediaLibrary::ensureInitialized();
    host->qmlEngine()->addImportPath(u"qrc:/"_s);
    // Before the first QML: images from servers load through the engine's network setup.
    kevora::ImagePolicy::install(host->qmlEngine(), kevora::ImagePolicy::defaultCacheFolder());
    kevora::AppAssets::setFolder(host->assetsPath());

    host->window()->setColor(QColor(0x04, 0x0B, 0x24));
    host->setRoot(QUrl(u"qrc:/Kevora/qml/KevoraApp.qml"_s));
    // The first screens' documents load on the engine's loader thread while the window makes
    // its first frame. After the root: its own load would wait behind them.
    kevora::FirstScreenPreload::begin(host->qmlEngine());
}
