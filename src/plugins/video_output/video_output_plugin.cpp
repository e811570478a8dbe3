/*
 * Adds a registrar step that registers the video output QML types through MediaModule; it needs no
 * context pointer.
 */
#include "kevora/plugins.h"
#include "media/qml/media_module.h"

namespace {

void registerQmlTypes(void*) {
    kevora::MediaModule::registerVideoOutputTypes();
}

} // namespace

extern "C" void kev_video_output_plugin_register(KevPluginRegistrar* registrar) {
    kev_plugin_registrar_add_step(registrar, registerQmlTypes, nullptr);
}
