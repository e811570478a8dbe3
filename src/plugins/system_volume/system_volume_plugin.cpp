/*
 * Adds a registrar step that registers the volume QML types through MediaModule; it needs no
 * context pointer.
 */
#include "kevora/plugins.h"
#include "media/qml/media_module.h"

namespace {

void registerQmlTypes(void*) {
    kevora::MediaModule::registerVolumeTypes();
}

} // namespace

extern "C" void kev_system_volume_plugin_register(KevPluginRegistrar* registrar) {
    kev_plugin_registrar_add_step(registrar, registerQmlTypes, nullptr);
}
