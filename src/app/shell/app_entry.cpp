// The app's entry points: the engine calls `kevora_app_prepare` as soon as its QML engine exists,
// before making the window, and `kevora_app_main` once, after the native plugins have registered.
#include "app/account/stored_account_read.h"
#include "app/images/image_policy.h"
#include "app/images/picture_decode_ahead.h"
#include "app/shell/app_assets.h"
#include "app/startup/first_screen_preload.h"
#include "app/startup/graphics_driver_preload.h"
#include "app/startup/icon_font.h"
#include "kevora/app_host.h"
#include "media/qml/media_module.h"

#include <QCoreApplication>
#include <QLocale>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <utility>

Q_IMPORT_QML_PLUGIN(KevoraPlugin)

using namespace Qt::StringLiterals;

namespace {

bool& prepared() {
    static bool done = false;
    return done;
}

} // namespace

extern "C" KEVORA_APP_EXPORT void kevora_app_prepare(QQmlEngine* engine) {
    if (std::exchange(prepared(), true))
        return;
    // The toolkit first: style, locale and names are read when the first control is made, and the
    // names also place the store.
    QQuickStyle::setStyle(u"Material"_s);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCoreApplication::setOrganizationName(u"Kevora"_s);
    QCoreApplication::setApplicationName(u"kevora"_s);
    // The first screen depends on the stored account: its read (and the lookup of the key that
    // opens it, on a worker) runs while the window is made and the engine loads, instead of after.
    kevora::StoredAccountRead::begin();
    // The icon font, and with it the system's font list, on a worker before any text is shown.
    kevora::IconFont::registerInBackground();
    // The graphics driver loads on a worker while the modules are imported below; the window,
    // made next, then finds it loaded.
    kevora::GraphicsDriverPreload::begin();
    engine->addImportPath(u"qrc:/"_s);
    // Before the first QML: images from servers load through the engine's network setup.
    kevora::ImagePolicy::install(engine, kevora::ImagePolicy::defaultCacheFolder());
    // The modules the first screens import, now; then their documents on the engine's loader
    // thread while the window is made and makes its first frame.
    kevora::FirstScreenPreload::begin(engine);
}

extern "C" KEVORA_APP_EXPORT void kevora_app_main(kevora::AppHost* host) {
    // An engine that made no preparation call leaves it to the entry.
    kevora_app_prepare(host->qmlEngine());
    // Before the first player: the media library's process-wide set-up.
    kevora::MediaModule::ensureInitialized();
    kevora::AppAssets::setFolder(host->assetsPath());
    // Decoded on a worker while the window makes its first frame: the first screen shows it.
    kevora::PictureDecodeAhead::begin(kevora::AppAssets::appIconFile());
    // The screens' text is built with the icon font already added: adding it later would lay out
    // all their text again and draw the whole window once more.
    kevora::IconFont::ensureRegistered();

    host->window()->setColor(QColor(0x04, 0x0B, 0x24));
    host->setRoot(QUrl(u"qrc:/Kevora/shell/KevoraApp.qml"_s));
}
