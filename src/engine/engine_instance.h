#pragma once

#include "bundle_paths.h"
#include "kevora/app_host.h"
#include "plugin_registry.h"

#include <QLibrary>
#include <functional>
#include <memory>

class QGuiApplication;

namespace kevora::engine {

/// Runs one app bundle: owns the application object (when it made it), the app library and the
/// plugin registry. Made before its view; the view starts the app through `startApp`.
class EngineInstance {
public:
    /// Null when no application can run here (no display) or the app library does not load.
    static std::unique_ptr<EngineInstance> create(const KevEngineProject& project);
    ~EngineInstance();

    EngineInstance(const EngineInstance&) = delete;
    EngineInstance& operator=(const EngineInstance&) = delete;

    const BundlePaths& project() const { return m_project; }
    KevPluginRegistry* pluginRegistry() { return &m_registry; }
    KevoraAppEntry appEntry() const { return m_appEntry; }
    /// Null when the app library has no preparation step.
    KevoraAppPrepare appPrepare() const { return m_appPrepare; }

    void setNextFrameCallback(KevNextFrameCallback callback, void* userData);
    /// Calls the pending next-frame callback, if any, once.
    void notifyFrameRendered();
    bool waitsForFrame() const { return m_nextFrame != nullptr; }
    /// The view arms itself through this when a next-frame callback is set.
    void setFrameWatcher(std::function<void()> watcher) { m_frameWatcher = std::move(watcher); }

private:
    EngineInstance() = default;

    std::unique_ptr<QGuiApplication> m_ownedApplication;
    BundlePaths m_project;
    KevPluginRegistry m_registry;
    QLibrary m_appLibrary;
    KevoraAppEntry m_appEntry = nullptr;
    KevoraAppPrepare m_appPrepare = nullptr;
    KevNextFrameCallback m_nextFrame = nullptr;
    void* m_nextFrameUserData = nullptr;
    std::function<void()> m_frameWatcher;
};

} // namespace kevora::engine

struct KevEngine {
    std::unique_ptr<kevora::engine::EngineInstance> engine;
};
