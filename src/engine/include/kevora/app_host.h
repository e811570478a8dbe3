#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

class QQmlEngine;
class QQuickWindow;

namespace kevora {

/// What the engine offers the app library's entry: its QML engine and the window it draws into.
class AppHost {
public:
    virtual ~AppHost() = default;

    virtual QQmlEngine* qmlEngine() = 0;
    virtual QQuickWindow* window() = 0;
    /// Loads the app's root QML document into the view.
    virtual void setRoot(const QUrl& source) = 0;
    /// The bundle's asset folder, absolute.
    virtual QString assetsPath() const = 0;
    /// The entry arguments of the bundle description (not used by the app).
    virtual QStringList arguments() const = 0;
};

} // namespace kevora

/// The symbol the engine calls in the app library once the plugins are registered.
#define KEVORA_APP_ENTRY_SYMBOL "kevora_app_main"
/// The symbol the engine calls in the app library, when the library has it, as soon as the QML
/// engine exists: before the window is made and before the host registers its plugins.
#define KEVORA_APP_PREPARE_SYMBOL "kevora_app_prepare"

/// Marks the app library's entry as visible to the engine.
#if defined(_WIN32)
#define KEVORA_APP_EXPORT __declspec(dllexport)
#else
#define KEVORA_APP_EXPORT __attribute__((visibility("default")))
#endif
extern "C" {
typedef void (*KevoraAppEntry)(kevora::AppHost* host);
/// Making the window takes a while (the graphics stack is probed); what the app starts here, such
/// as loading its first documents on the engine's loader thread, runs beside it.
typedef void (*KevoraAppPrepare)(QQmlEngine* engine);
}
