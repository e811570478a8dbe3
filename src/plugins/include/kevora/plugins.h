// Registration entry points of the four native plugins, in the order the host registers them.
#ifndef KEVORA_PLUGINS_H
#define KEVORA_PLUGINS_H

#include "kevora/engine.h"

#if defined(_WIN32)
#if defined(KEVORA_PLUGIN_BUILD)
#define KEV_PLUGIN_EXPORT __declspec(dllexport)
#else
#define KEV_PLUGIN_EXPORT __declspec(dllimport)
#endif
#else
#define KEV_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

#define KEV_VIDEO_LIBRARIES_PLUGIN_NAME "KevoraVideoLibrariesPlugin"
#define KEV_URL_LAUNCHER_PLUGIN_NAME "KevoraUrlLauncherPlugin"
#define KEV_SYSTEM_VOLUME_PLUGIN_NAME "KevoraSystemVolumePlugin"
#define KEV_VIDEO_OUTPUT_PLUGIN_NAME "KevoraVideoOutputPlugin"

#ifdef __cplusplus
extern "C" {
#endif

/// 1. The media playback library's native libraries (mpv).
KEV_PLUGIN_EXPORT void kev_video_libraries_plugin_register(KevPluginRegistrar* registrar);
/// 2. Opens links in the system's default handler.
KEV_PLUGIN_EXPORT void kev_url_launcher_plugin_register(KevPluginRegistrar* registrar);
/// 3. The system volume control.
KEV_PLUGIN_EXPORT void kev_system_volume_plugin_register(KevPluginRegistrar* registrar);
/// 4. The media playback library's video output.
KEV_PLUGIN_EXPORT void kev_video_output_plugin_register(KevPluginRegistrar* registrar);

#ifdef __cplusplus
}
#endif

#endif // KEVORA_PLUGINS_H
