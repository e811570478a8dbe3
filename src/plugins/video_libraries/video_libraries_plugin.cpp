/*
 * Adds a registrar step that registers the playback QML types through MediaModule; it needs no
 * context pointer.
 */
#include "kevora/plugins.h"
#include "media/qml/media_module.h"

namespace {

void registerQmlTypes(void*) {
    kevora::MediaModule::registerPlaybackTypes();
}

} // namespace

extern "C" void kev_video_libraries_plugin_register(KevPluginRegistrar* registrar) {
    kev_plugin_registrar_add_step(registrar, registerQmlTypes, nullptr);
}
