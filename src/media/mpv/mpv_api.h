#pragma once

#include <mpv/client.h>
#include <mpv/render.h>

namespace kevora {

/// The libmpv functions this library calls, resolved from libmpv at run time. libmpv and the
/// couple of hundred libraries it needs are loaded when the first core is made rather than when
/// the program starts, so signing in and browsing never wait for them.
struct MpvApi {
    decltype(&::mpv_client_api_version) clientApiVersion;
    decltype(&::mpv_create) create;
    decltype(&::mpv_set_option_string) setOptionString;
    decltype(&::mpv_initialize) initialize;
    decltype(&::mpv_terminate_destroy) terminateDestroy;
    decltype(&::mpv_set_wakeup_callback) setWakeupCallback;
    decltype(&::mpv_wait_event) waitEvent;
    decltype(&::mpv_command) command;
    decltype(&::mpv_command_async) commandAsync;
    decltype(&::mpv_set_property_async) setPropertyAsync;
    decltype(&::mpv_get_property) getProperty;
    decltype(&::mpv_observe_property) observeProperty;
    decltype(&::mpv_unobserve_property) unobserveProperty;
    decltype(&::mpv_request_log_messages) requestLogMessages;
    decltype(&::mpv_get_time_us) timeMicroseconds;
    decltype(&::mpv_render_context_create) renderContextCreate;
    decltype(&::mpv_render_context_set_update_callback) renderContextSetUpdateCallback;
    decltype(&::mpv_render_context_update) renderContextUpdate;
    decltype(&::mpv_render_context_get_info) renderContextGetInfo;
    decltype(&::mpv_render_context_render) renderContextRender;
    decltype(&::mpv_render_context_free) renderContextFree;

    /// The functions, loading libmpv on the first call (from any thread); null when libmpv is
    /// missing, of another major version, or lacks one of them. Later calls give the same answer.
    static const MpvApi* get();
};

} // namespace kevora
