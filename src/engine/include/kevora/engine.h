// The UI engine's C API: the only way the host programs (and their test doubles) reach the
// engine. It runs the app library of a bundle and draws it into a view.
#ifndef KEVORA_ENGINE_H
#define KEVORA_ENGINE_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

#if defined(_WIN32)
#if defined(KEVORA_ENGINE_BUILD)
#define KEV_ENGINE_EXPORT __declspec(dllexport)
#else
#define KEV_ENGINE_EXPORT __declspec(dllimport)
#endif
#else
#define KEV_ENGINE_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct KevEngine KevEngine;
typedef struct KevViewController KevViewController;
typedef struct KevView KevView;
typedef struct KevPluginRegistry KevPluginRegistry;
typedef struct KevPluginRegistrar KevPluginRegistrar;

/// A native window handle: an HWND on Windows, the view's own window id elsewhere.
typedef void* KevNativeWindow;

/// What the engine needs to know about an app bundle. Relative paths name places in the program's
/// own folder, wherever it was started from; the engine copies everything it is given.
typedef struct KevEngineProject {
    size_t struct_size;                 ///< sizeof(KevEngineProject)
    const wchar_t* assets_path;         ///< the bundle's asset folder
    const wchar_t* icu_data_path;       ///< ICU data file; may name a file that does not exist
    const wchar_t* app_library_path;    ///< the app library whose entry the engine runs
    int entry_argument_count;           ///< number of entry arguments
    const char* const* entry_arguments; ///< UTF-8 entry arguments, handed to the app entry
} KevEngineProject;

/// Called once after the engine has rendered its next frame.
typedef void (*KevNextFrameCallback)(void* user_data);

/// Creates the engine for a bundle; null when it cannot be made.
KEV_ENGINE_EXPORT KevEngine* kev_engine_create(const KevEngineProject* project);

/// Creates a view controller holding `engine` (ownership passes to the controller) and a view of
/// the given physical size. The engine starts the app on its own afterwards, once control returns
/// to the event loop, so plugins registered right after this call are ready for the app. When no
/// view can be made the controller holds none and "Failed to create view controller." is written
/// to stderr. Null only when `engine` is null.
KEV_ENGINE_EXPORT KevViewController* kev_view_controller_create(int width, int height,
                                                                KevEngine* engine);

/// Destroys the view and shuts the engine down.
KEV_ENGINE_EXPORT void kev_view_controller_destroy(KevViewController* controller);

KEV_ENGINE_EXPORT KevEngine* kev_view_controller_get_engine(KevViewController* controller);
KEV_ENGINE_EXPORT KevView* kev_view_controller_get_view(KevViewController* controller);

/// Asks for a new frame of the view.
KEV_ENGINE_EXPORT void kev_view_controller_force_redraw(KevViewController* controller);

/// Offers a message of the top-level window to the engine and its plugins. Returns true when it
/// was handled; `result` then holds what the window procedure should return.
KEV_ENGINE_EXPORT bool
kev_view_controller_handle_top_level_message(KevViewController* controller, KevNativeWindow window,
                                             uint32_t message, uintptr_t wparam, intptr_t lparam,
                                             intptr_t* result);

KEV_ENGINE_EXPORT KevNativeWindow kev_view_get_native_window(KevView* view);

/// Makes the engine read the installed system fonts again.
KEV_ENGINE_EXPORT void kev_engine_reload_system_fonts(KevEngine* engine);

/// `callback` is called once, on the UI thread, after the engine has rendered its next frame.
/// While the view cannot be seen (its window or the host's is hidden) no frame can be presented:
/// the callback then comes as soon as the app's first screen is built and ready to draw.
KEV_ENGINE_EXPORT void kev_engine_set_next_frame_callback(KevEngine* engine,
                                                          KevNextFrameCallback callback,
                                                          void* user_data);

KEV_ENGINE_EXPORT KevPluginRegistry* kev_engine_get_plugin_registry(KevEngine* engine);

/// The registrar of the plugin registered under `plugin_name`; it lives as long as the engine.
KEV_ENGINE_EXPORT KevPluginRegistrar* kev_plugin_registry_get_registrar(KevPluginRegistry* registry,
                                                                        const char* plugin_name);

/// A plugin's registration step that needs the engine's object system (QML types, singletons).
/// It runs on the UI thread before the app entry, in the order the steps were added.
typedef void (*KevRegistrationStep)(void* user_data);
KEV_ENGINE_EXPORT void kev_plugin_registrar_add_step(KevPluginRegistrar* registrar,
                                                     KevRegistrationStep step, void* user_data);
KEV_ENGINE_EXPORT const char* kev_plugin_registrar_get_name(KevPluginRegistrar* registrar);

/// For hosts without a window of their own (Linux): the view is itself the top-level window.
KEV_ENGINE_EXPORT void kev_view_set_title(KevView* view, const char* title_utf8);
KEV_ENGINE_EXPORT void kev_view_show(KevView* view);
/// Runs the event loop until the last window is closed; returns the loop's exit code.
KEV_ENGINE_EXPORT int kev_engine_run_event_loop(KevEngine* engine);

/// The scale of the screen the view would open on (1.0 at 96 DPI); for sizing the view.
KEV_ENGINE_EXPORT double kev_engine_primary_screen_scale(KevEngine* engine);

/// A monitor handle: an HMONITOR on Windows.
typedef void* KevNativeMonitor;

/// The DPI of `monitor` (96 at a scale of 1.0); callable before any engine exists, so a host can
/// size its window before creating the engine. 96 when the monitor's DPI cannot be told.
KEV_ENGINE_EXPORT unsigned int kev_get_dpi_for_monitor(KevNativeMonitor monitor);

/// Connects the engine's own output streams again to the process's standard output and error,
/// after the host has given the process a new console.
KEV_ENGINE_EXPORT void kev_resync_output_streams(void);

#ifdef __cplusplus
}
#endif

#endif // KEVORA_ENGINE_H
