#include "engine_instance.h"

#include "kevora/app_host.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <cstdlib>

namespace kevora::engine {
namespace {

bool displayAvailable() {
#if defined(Q_OS_LINUX)
    // Without one, Qt would abort the whole process; the host reports the failure instead.
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY") ||
           qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

std::unique_ptr<QGuiApplication> makeApplication() {
    // The media library renders with OpenGL into the scene graph, so Qt Quick must use it too;
    // this has to happen before the first window exists.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    static int argc = 1;
    static char programName[] = "kevora";
    static char* argv[] = {programName, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

std::unique_ptr<EngineInstance> EngineInstance::create(const KevEngineProject& project) {
    if (QCoreApplication::instance() == nullptr && !displayAvailable())
        return nullptr;
    std::unique_ptr<EngineInstance> engine(new EngineInstance);
    if (QCoreApplication::instance() == nullptr)
        engine->m_ownedApplication = makeApplication();
    else
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);

    // Relative bundle paths name places next to the program, wherever it was started from.
    engine->m_project = BundlePaths::fromC(project, QCoreApplication::applicationDirPath());

    engine->m_appLibrary.setFileName(engine->m_project.appLibraryPath);
    engine->m_appLibrary.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    engine->m_appEntry =
        reinterpret_cast<KevoraAppEntry>(engine->m_appLibrary.resolve(KEVORA_APP_ENTRY_SYMBOL));
    if (engine->m_appEntry == nullptr)
        return nullptr;
    engine->m_appPrepare =
        reinterpret_cast<KevoraAppPrepare>(engine->m_appLibrary.resolve(KEVORA_APP_PREPARE_SYMBOL));
    return engine;
}

EngineInstance::~EngineInstance() = default;

void EngineInstance::setNextFrameCallback(KevNextFrameCallback callback, void* userData) {
    m_nextFrame = callback;
    m_nextFrameUserData = userData;
    if (callback != nullptr && m_frameWatcher)
        m_frameWatcher();
}

void EngineInstance::notifyFrameRendered() {
    const auto callback = m_nextFrame;
    m_nextFrame = nullptr;
    if (callback != nullptr)
        callback(m_nextFrameUserData);
}

} // namespace kevora::engine
