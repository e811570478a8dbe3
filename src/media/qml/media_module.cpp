#include "media/qml/media_module.h"

#include "media/playback/playback_failure.h"
#include "media/playback/player.h"
#include "media/system/system_volume.h"
#include "media/video/video_controller.h"
#include "media/video/video_surface.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QQuickWindow>
#include <QUrl>
#include <QtQml/qqml.h>
#include <clocale>
#include <mutex>

using namespace Qt::StringLiterals;

// Resources of a library are set up by a function of the global namespace.
static void initMediaResources() {
    Q_INIT_RESOURCE(kevora_media_qml);
}

namespace kevora {

namespace {

constexpr char moduleUri[] = "Kevora.Media";
constexpr int majorVersion = 1;
constexpr int minorVersion = 0;

} // namespace

void MediaModule::ensureInitialized() {
    static std::once_flag once;
    std::call_once(once, [] {
        Q_ASSERT_X(QCoreApplication::instance(), "MediaModule::ensureInitialized",
                   "needs the application object");
        // libmpv requires the LC_NUMERIC category to be "C"; the application object sets the
        // locale from the environment when it is made, so this has to come after it.
        std::setlocale(LC_NUMERIC, "C");
        // The video surface draws with OpenGL, so the scene graph must use it in every window.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    });
}

void MediaModule::registerPlaybackTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        qmlRegisterModule(moduleUri, majorVersion, minorVersion);
        qmlRegisterType<Player>(moduleUri, majorVersion, minorVersion, "Player");
        qmlRegisterUncreatableMetaObject(PlaybackFailure::staticMetaObject, moduleUri, majorVersion,
                                         minorVersion, "PlaybackFailure",
                                         u"Only the causes of a failure"_s);
        qmlRegisterUncreatableType<VideoController>(
            moduleUri, majorVersion, minorVersion, "VideoController",
            u"A video controller is made from a player in C++"_s);
        qmlRegisterUncreatableType<PlayerTracks>(moduleUri, majorVersion, minorVersion,
                                                 "PlayerTracks",
                                                 u"A player's tracks come with the player"_s);
    });
}

void MediaModule::registerVolumeTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        qmlRegisterModule(moduleUri, majorVersion, minorVersion);
        // One level for the whole process, whichever QML engine asks.
        qmlRegisterSingletonType<SystemVolume>(
            moduleUri, majorVersion, minorVersion, "SystemVolume",
            [](QQmlEngine*, QJSEngine*) -> QObject* {
                SystemVolume* volume = SystemVolume::instance();
                QJSEngine::setObjectOwnership(volume, QJSEngine::CppOwnership);
                return volume;
            });
    });
}

void MediaModule::registerVideoOutputTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        initMediaResources();
        qmlRegisterModule(moduleUri, majorVersion, minorVersion);
        qmlRegisterType<VideoSurface>(moduleUri, majorVersion, minorVersion, "VideoSurface");
        qmlRegisterType(QUrl(u"qrc:/kevora/media/VideoView.qml"_s), moduleUri, majorVersion,
                        minorVersion, "VideoView");
        qmlRegisterType(QUrl(u"qrc:/kevora/media/FailureMessage.qml"_s), moduleUri, majorVersion,
                        minorVersion, "FailureMessage");
    });
}

} // namespace kevora
