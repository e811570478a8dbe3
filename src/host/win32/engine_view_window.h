#pragma once

#include "engine_project.h"
#include "kevora/engine.h"
#include "win32_window.h"

#include <memory>

namespace kevora {

/// The host's main window: runs the UI engine for a bundle in its client area, registers the
/// native plugins, shows itself once the engine has drawn a frame and lets the engine see
/// every message of the window first.
class EngineViewWindow : public Win32Window {
public:
    explicit EngineViewWindow(const EngineProject& project) noexcept;
    ~EngineViewWindow() override;

protected:
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam,
                          LPARAM lparam) noexcept override;
    [[nodiscard]] bool AfterCreate() noexcept override;
    void BeforeDestroy() noexcept override;

private:
    struct ViewControllerDeleter {
        void operator()(KevViewController* controller) const noexcept {
            kev_view_controller_destroy(controller);
        }
    };
    using ViewController = std::unique_ptr<KevViewController, ViewControllerDeleter>;

    static void RegisterNativePlugins(KevPluginRegistry* registry) noexcept;
    static void RevealAfterFrame(void* window) noexcept;
    void ReleaseViewController() noexcept;

    EngineProject m_project;
    ViewController m_viewController;
};

} // namespace kevora
