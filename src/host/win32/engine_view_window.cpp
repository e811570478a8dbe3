/*
 * Hosts the UI engine inside a native window. OpenWindow in the base class ends in AfterCreate,
 * which builds the view controller, registers the plugins, attaches the engine's view as the
 * content child and asks for a first frame, whose callback shows the window. From then on messages
 * go to the engine first and to Win32Window only if the engine leaves them unhandled. The
 * controller exists from AfterCreate until BeforeDestroy or the destructor releases it.
 */
#include "engine_view_window.h"

#include "kevora/plugins.h"

#include <array>

namespace kevora {
namespace {

struct NativePlugin {
    const char* registrationName;
    void (*registerWith)(KevPluginRegistrar* registrar);
};

} // namespace

EngineViewWindow::EngineViewWindow(const EngineProject& project) noexcept
    : m_project(project) {}

// The base destructor also reaches BeforeDestroy, but by then virtual calls resolve to
// Win32Window's empty version, so the controller has to be released here.
EngineViewWindow::~EngineViewWindow() {
    ReleaseViewController();
}

bool EngineViewWindow::AfterCreate() noexcept {
    if (!Win32Window::AfterCreate()) {
        return false;
    }
    // The engine's view starts at the size of the client area, which excludes the title bar and
    // frame.
    const RECT client = ClientRect();
    m_viewController.reset(kev_view_controller_create(
        client.right - client.left, client.bottom - client.top, m_project.CreateEngine()));
    if (!m_viewController) {
        return false;
    }
    KevEngine* engine = kev_view_controller_get_engine(m_viewController.get());
    KevView* view = kev_view_controller_get_view(m_viewController.get());
    if (engine == nullptr || view == nullptr) {
        return false;
    }
    RegisterNativePlugins(kev_engine_get_plugin_registry(engine));
    AttachContent(static_cast<HWND>(kev_view_get_native_window(view)));
    // The window stays hidden until there is a picture to show, so the user never sees an
    // empty frame.
    kev_engine_set_next_frame_callback(engine, &EngineViewWindow::RevealAfterFrame, this);
    // Requested after the callback is set, so that the frame it brings about finds the callback in
    // place.
    kev_view_controller_force_redraw(m_viewController.get());
    return true;
}

void EngineViewWindow::BeforeDestroy() noexcept {
    ReleaseViewController();
}

LRESULT EngineViewWindow::HandleMessage(HWND window, UINT message, WPARAM wparam,
                                        LPARAM lparam) noexcept {
    // Empty while CreateWindowExW sends its first messages and again after the release; the base
    // class then handles everything alone.
    if (m_viewController) {
        intptr_t result = 0;
        if (kev_view_controller_handle_top_level_message(m_viewController.get(), window, message,
                                                         wparam, lparam, &result)) {
            return result;
        }
        if (message == WM_FONTCHANGE) {
            kev_engine_reload_system_fonts(kev_view_controller_get_engine(m_viewController.get()));
        }
    }
    return Win32Window::HandleMessage(window, message, wparam, lparam);
}

void EngineViewWindow::RegisterNativePlugins(KevPluginRegistry* registry) noexcept {
    // The order matters to the app: the video output builds on the video libraries.
    const std::array plugins{
        NativePlugin{KEV_VIDEO_LIBRARIES_PLUGIN_NAME, &kev_video_libraries_plugin_register},
        NativePlugin{KEV_URL_LAUNCHER_PLUGIN_NAME, &kev_url_launcher_plugin_register},
        NativePlugin{KEV_SYSTEM_VOLUME_PLUGIN_NAME, &kev_system_volume_plugin_register},
        NativePlugin{KEV_VIDEO_OUTPUT_PLUGIN_NAME, &kev_video_output_plugin_register},
    };
    for (const NativePlugin& plugin : plugins) {
        plugin.registerWith(kev_plugin_registry_get_registrar(registry, plugin.registrationName));
    }
}

void EngineViewWindow::RevealAfterFrame(void* window) noexcept {
    static_cast<EngineViewWindow*>(window)->Reveal();
}

// Does nothing when the controller is already gone, so BeforeDestroy and the destructor may both
// call it.
void EngineViewWindow::ReleaseViewController() noexcept {
    // Emptied before the release, so messages sent while the engine shuts down are not offered
    // to it again.
    const ViewController released = std::move(m_viewController);
}

} // namespace kevora
