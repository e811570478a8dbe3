#include "kevora/plugins.h"

// Registers nothing until the media playback library lands; the host already registers it in
// its place in the plugin order.
extern "C" void kev_video_libraries_plugin_register(KevPluginRegistrar*) {}
