// Stand-ins for the four native plugins: each records that it was registered and under which
// registrar, so the tests see the order the host registers them in.
#include "kevora/plugins.h"
#include "stand_in.h"

#include <string>

namespace {

void RecordRegistration(const char* entryPoint, KevPluginRegistrar* registrar) {
    const char* name = registrar != nullptr ? kev_plugin_registrar_get_name(registrar) : "(none)";
    kev_stand_in_record(
        (std::string("plugin_register entry=") + entryPoint + " registrar=" + name).c_str());
}

} // namespace

extern "C" {

void kev_video_libraries_plugin_register(KevPluginRegistrar* registrar) {
    RecordRegistration("video_libraries", registrar);
}

void kev_url_launcher_plugin_register(KevPluginRegistrar* registrar) {
    RecordRegistration("url_launcher", registrar);
}

void kev_system_volume_plugin_register(KevPluginRegistrar* registrar) {
    RecordRegistration("system_volume", registrar);
}

void kev_video_output_plugin_register(KevPluginRegistrar* registrar) {
    RecordRegistration("video_output", registrar);
}
}
