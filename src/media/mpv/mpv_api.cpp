#include "media/mpv/mpv_api.h"

#include <QLibrary>

using namespace Qt::StringLiterals;

namespace kevora {

namespace {

// The library as each platform's mpv packages name it; Windows looks for it beside the program
// first, where the bundle puts it.
void nameLibrary(QLibrary& library) {
#if defined(Q_OS_WIN)
    library.setFileName(u"libmpv-2"_s);
#else
    library.setFileNameAndVersion(u"mpv"_s, 2);
#endif
}

template <typename Function>
bool resolve(QLibrary& library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

const MpvApi* load() {
    static QLibrary library;
    nameLibrary(library);
    // Never unloaded, not even when Qt tidies up its libraries at exit: mpv and the libraries it
    // pulls in keep threads and callbacks registered elsewhere (sound servers, GL) that must not
    // find their code gone.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load())
        return nullptr;
    static MpvApi api;
    const bool complete =
        resolve(library, "mpv_client_api_version", api.clientApiVersion) &&
        resolve(library, "mpv_create", api.create) &&
        resolve(library, "mpv_set_option_string", api.setOptionString) &&
        resolve(library, "mpv_initialize", api.initialize) &&
        resolve(library, "mpv_terminate_destroy", api.terminateDestroy) &&
        resolve(library, "mpv_set_wakeup_callback", api.setWakeupCallback) &&
        resolve(library, "mpv_wait_event", api.waitEvent) &&
        resolve(library, "mpv_command", api.command) &&
        resolve(library, "mpv_command_async", api.commandAsync) &&
        resolve(library, "mpv_set_property_async", api.setPropertyAsync) &&
        resolve(library, "mpv_get_property", api.getProperty) &&
        resolve(library, "mpv_observe_property", api.observeProperty) &&
        resolve(library, "mpv_unobserve_property", api.unobserveProperty) &&
        resolve(library, "mpv_request_log_messages", api.requestLogMessages) &&
        resolve(library, "mpv_get_time_us", api.timeMicroseconds) &&
        resolve(library, "mpv_render_context_create", api.renderContextCreate) &&
        resolve(library, "mpv_render_context_set_update_callback",
                api.renderContextSetUpdateCallback) &&
        resolve(library, "mpv_render_context_update", api.renderContextUpdate) &&
        resolve(library, "mpv_render_context_get_info", api.renderContextGetInfo) &&
        resolve(library, "mpv_render_context_render", api.renderContextRender) &&
        resolve(library, "mpv_render_context_free", api.renderContextFree);
    // A newer major version may have changed what these functions mean.
    if (!complete || api.clientApiVersion() >> 16 != MPV_CLIENT_API_VERSION >> 16)
        return nullptr;
    return &api;
}

} // namespace

const MpvApi* MpvApi::get() {
    static const MpvApi* const api = load();
    return api;
}

} // namespace kevora
