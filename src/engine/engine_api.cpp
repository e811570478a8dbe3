// The C surface of the engine: thin forwarding to the C++ classes, no logic of its own.
#include "engine_instance.h"
#include "kevora/engine.h"
#include "view.h"

#include <QFont>
#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>
#include <cmath>
#include <cstdio>

#ifdef _WIN32
#include "monitor_dpi.h"
#endif

struct KevViewController {
    std::unique_ptr<KevEngine> engine;
    std::unique_ptr<kevora::engine::View> view;
    KevView viewHandle{nullptr};
};

extern "C" {

KevEngine* kev_engine_create(const KevEngineProject* project) {
    if (project == nullptr)
        return nullptr;
    auto engine = kevora::engine::EngineInstance::create(*project);
    if (!engine)
        return nullptr;
    return new KevEngine{std::move(engine)};
}

KevViewController* kev_view_controller_create(int width, int height, KevEngine* engine) {
    if (engine == nullptr)
        return nullptr;
    auto* controller = new KevViewController;
    controller->engine.reset(engine);
    controller->view = kevora::engine::View::create(width, height, *engine->engine);
    if (!controller->view) {
        std::fputs("Failed to create view controller.\n", stderr);
        return controller;
    }
    controller->viewHandle.view = controller->view.get();
    // The app starts from the event loop, so that the host can register its plugins first.
    QMetaObject::invokeMethod(
        controller->view.get(), [view = controller->view.get()] { view->startApp(); },
        Qt::QueuedConnection);
    return controller;
}

void kev_view_controller_destroy(KevViewController* controller) {
    if (controller == nullptr)
        return;
    controller->view.reset();
    controller->engine.reset();
    delete controller;
}

KevEngine* kev_view_controller_get_engine(KevViewController* controller) {
    return controller != nullptr ? controller->engine.get() : nullptr;
}

KevView* kev_view_controller_get_view(KevViewController* controller) {
    return controller != nullptr && controller->view ? &controller->viewHandle : nullptr;
}

void kev_view_controller_force_redraw(KevViewController* controller) {
    if (controller != nullptr && controller->view)
        controller->view->requestRedraw();
}

bool kev_view_controller_handle_top_level_message(KevViewController* controller,
                                                  KevNativeWindow window, uint32_t, uintptr_t,
                                                  intptr_t, intptr_t*) {
    if (controller != nullptr && controller->view)
        controller->view->adoptHostWindow(reinterpret_cast<WId>(window));
    // Qt handles the messages of its own windows; no plugin of ours needs the host window's.
    return false;
}

KevNativeWindow kev_view_get_native_window(KevView* view) {
    if (view == nullptr)
        return nullptr;
    return reinterpret_cast<KevNativeWindow>(view->view->quickView()->winId());
}

void kev_engine_reload_system_fonts(KevEngine* engine) {
    if (engine == nullptr || QGuiApplication::instance() == nullptr)
        return;
    // Re-applying the application font makes every text item lay itself out again with what
    // the font database now holds.
    QGuiApplication::setFont(QGuiApplication::font());
    QEvent change(QEvent::ApplicationFontChange);
    QCoreApplication::sendEvent(QGuiApplication::instance(), &change);
}

void kev_engine_set_next_frame_callback(KevEngine* engine, KevNextFrameCallback callback,
                                        void* user_data) {
    if (engine != nullptr)
        engine->engine->setNextFrameCallback(callback, user_data);
}

KevPluginRegistry* kev_engine_get_plugin_registry(KevEngine* engine) {
    return engine != nullptr ? engine->engine->pluginRegistry() : nullptr;
}

KevPluginRegistrar* kev_plugin_registry_get_registrar(KevPluginRegistry* registry,
                                                      const char* plugin_name) {
    if (registry == nullptr || plugin_name == nullptr)
        return nullptr;
    return registry->registry.registrar(plugin_name);
}

void kev_plugin_registrar_add_step(KevPluginRegistrar* registrar, KevRegistrationStep step,
                                   void* user_data) {
    if (registrar != nullptr)
        registrar->registry->addStep(step, user_data);
}

const char* kev_plugin_registrar_get_name(KevPluginRegistrar* registrar) {
    return registrar != nullptr ? registrar->name.c_str() : nullptr;
}

void kev_view_set_title(KevView* view, const char* title_utf8) {
    if (view != nullptr && title_utf8 != nullptr)
        view->view->quickView()->setTitle(QString::fromUtf8(title_utf8));
}

void kev_view_show(KevView* view) {
    if (view != nullptr)
        view->view->quickView()->show();
}

int kev_engine_run_event_loop(KevEngine* engine) {
    if (engine == nullptr || QGuiApplication::instance() == nullptr)
        return 1;
    return QGuiApplication::exec();
}

double kev_engine_primary_screen_scale(KevEngine* engine) {
    if (engine == nullptr || QGuiApplication::primaryScreen() == nullptr)
        return 1.0;
    return QGuiApplication::primaryScreen()->devicePixelRatio();
}

unsigned int kev_get_dpi_for_monitor([[maybe_unused]] KevNativeMonitor monitor) {
#ifdef _WIN32
    // Windows' own answer for that monitor: the host sizes its window with it before the engine
    // (and Qt) exists, and a window may open on any monitor.
    return kevora::engine::monitorDpi(static_cast<HMONITOR>(monitor));
#else
    // Qt scales by itself on the other platforms; before an application exists only the default
    // density can be told.
    const QScreen* screen =
        QGuiApplication::instance() != nullptr ? QGuiApplication::primaryScreen() : nullptr;
    if (screen == nullptr)
        return 96;
    return static_cast<unsigned int>(std::lround(96.0 * screen->devicePixelRatio()));
#endif
}

void kev_resync_output_streams(void) {
#if defined(_WIN32)
    // A console attached after start-up is not yet behind the C runtime's streams.
    FILE* ignored = nullptr;
    freopen_s(&ignored, "CONOUT$", "w", stdout);
    freopen_s(&ignored, "CONOUT$", "w", stderr);
#endif
}

} // extern "C"
