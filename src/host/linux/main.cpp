// The Linux program: opens the engine's view as the top-level window, shown once the app has
// drawn its first frame, and runs until that window is closed.
#include "kevora/engine.h"
#include "kevora/plugins.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kLogicalWidth = 1280;
constexpr int kLogicalHeight = 720;

struct ControllerDeleter {
    void operator()(KevViewController* controller) const {
        kev_view_controller_destroy(controller);
    }
};
using ViewControllerPtr = std::unique_ptr<KevViewController, ControllerDeleter>;

void registerNativePlugins(KevPluginRegistry* registry) {
    kev_video_libraries_plugin_register(
        kev_plugin_registry_get_registrar(registry, KEV_VIDEO_LIBRARIES_PLUGIN_NAME));
    kev_url_launcher_plugin_register(
        kev_plugin_registry_get_registrar(registry, KEV_URL_LAUNCHER_PLUGIN_NAME));
    kev_system_volume_plugin_register(
        kev_plugin_registry_get_registrar(registry, KEV_SYSTEM_VOLUME_PLUGIN_NAME));
    kev_video_output_plugin_register(
        kev_plugin_registry_get_registrar(registry, KEV_VIDEO_OUTPUT_PLUGIN_NAME));
}

void reveal(void* view) {
    kev_view_show(static_cast<KevView*>(view));
}

} // namespace

int main(int argc, char** argv) {
    // The arguments after the program name go to the app entry as they came (UTF-8 here).
    std::vector<const char*> arguments(argv + 1, argv + argc);
    const KevEngineProject project{
        sizeof(KevEngineProject),           L"data/assets",   L"data/icudtl.dat", L"data/app.so",
        static_cast<int>(arguments.size()), arguments.data(),
    };

    KevEngine* engine = kev_engine_create(&project);
    if (engine == nullptr)
        return 1;
    const double scale = kev_engine_primary_screen_scale(engine);
    ViewControllerPtr controller(
        kev_view_controller_create(static_cast<int>(std::lround(kLogicalWidth * scale)),
                                   static_cast<int>(std::lround(kLogicalHeight * scale)), engine));
    KevView* view = kev_view_controller_get_view(controller.get());
    if (view == nullptr)
        return 1;

    registerNativePlugins(kev_engine_get_plugin_registry(engine));
    kev_view_set_title(view, "kevora");
    kev_engine_set_next_frame_callback(engine, reveal, view);
    kev_view_controller_force_redraw(controller.get());

    const int exitCode = kev_engine_run_event_loop(engine);
    // The app shuts down before the program returns.
    controller.reset();
    return exitCode;
}
