// A stand-in for the UI engine: implements the engine's C API with a plain Win32 child window,
// records every call, draws its "frames" from the message loop like the real engine, and once
// the host has shown it, plays the scenario named by KEVORA_STAND_IN_SCENARIO against the
// host's window from inside the process.
#include "kevora/engine.h"
#include "monitor_dpi.h"
#include "recorder.h"
#include "scenario.h"
#include "system_call_probe.h"

#include <cstdio>
#include <io.h>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <windows.h>

using kevora::stand_in::Hex;
using kevora::stand_in::IntegerSetting;
using kevora::stand_in::Narrow;
using kevora::stand_in::Record;
using kevora::stand_in::Setting;

struct KevPluginRegistrar {
    std::string name;
    std::vector<std::pair<KevRegistrationStep, void*>> steps;
};

struct KevPluginRegistry {
    std::map<std::string, std::unique_ptr<KevPluginRegistrar>> registrars;
};

// Holds one callback slot, which RenderFrame empties when it fires; setting another callback
// before that replaces the first.
struct KevEngine {
    KevPluginRegistry registry;
    KevNextFrameCallback nextFrame = nullptr;
    void* nextFrameData = nullptr;
};

struct KevView {
    HWND parking = nullptr;
    HWND window = nullptr;
};

// Owns the engine and the view's record, but not the window handles inside it, which
// kev_view_controller_destroy has to destroy itself. A null view marks the simulated view failure.
struct KevViewController {
    std::unique_ptr<KevEngine> engine;
    std::unique_ptr<KevView> view;
};

namespace {

constexpr UINT kRenderFrameMessage = WM_APP + 1;
constexpr const wchar_t* kViewClassName = L"KevoraStandInView";

// The one engine of the process, for the view's window procedure.
KevEngine* theEngine = nullptr;

// _get_osfhandle gives the handle now behind the C stream, so the answer tells where output goes
// at this moment; an invalid handle falls to "unknown".
const char* FileTypeName(FILE* stream) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    switch (GetFileType(handle)) {
    case FILE_TYPE_CHAR:
        return "char";
    case FILE_TYPE_PIPE:
        return "pipe";
    case FILE_TYPE_DISK:
        return "disk";
    default:
        return "unknown";
    }
}

// Takes the place of drawing: the first frame after a callback was set fires it once and then
// starts the scenario. Without a callback the frame is recorded and nothing else happens, so no
// scenario starts.
void RenderFrame(HWND view) {
    Record("frame");
    if (theEngine == nullptr || theEngine->nextFrame == nullptr) {
        return;
    }
    const KevNextFrameCallback callback = theEngine->nextFrame;
    void* data = theEngine->nextFrameData;
    // Emptied before the call, so that a callback set from inside the callback is kept for the
    // next frame instead of being wiped.
    theEngine->nextFrame = nullptr;
    // The root is the host's window once it has adopted the view, so visible_before=1 means the
    // window was shown before this callback.
    const HWND topLevel = GetAncestor(view, GA_ROOT);
    Record("next_frame_callback visible_before=%d", IsWindowVisible(topLevel) != FALSE);
    callback(data);
    kevora::stand_in::StartScenario(view);
}

LRESULT CALLBACK ViewProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kRenderFrameMessage) {
        RenderFrame(window);
        return 0;
    }
    LRESULT result = 0;
    if (kevora::stand_in::HandleScenarioMessage(window, message, wparam, lparam, result)) {
        return result;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

void EnsureViewClass() {
    static bool registered = false;
    if (registered) {
        return;
    }
    WNDCLASSW viewClass{};
    viewClass.lpfnWndProc = &ViewProcedure;
    // The class belongs to the engine's module, and the windows in MakeView pass the same module
    // so that the class name is found.
    viewClass.hInstance = GetModuleHandleW(L"kevora_engine.dll");
    viewClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    viewClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    viewClass.lpszClassName = kViewClassName;
    registered = RegisterClassW(&viewClass) != 0;
}

std::unique_ptr<KevView> MakeView(int width, int height) {
    EnsureViewClass();
    auto view = std::make_unique<KevView>();
    // The view is made as a child of a hidden window of its own until the host adopts it.
    view->parking =
        CreateWindowExW(0, kViewClassName, L"parking", WS_POPUP, 0, 0, width, height, nullptr,
                        nullptr, GetModuleHandleW(L"kevora_engine.dll"), nullptr);
    // WS_VISIBLE shows nothing while the parent is hidden; after adoption the view appears
    // together with its new parent.
    view->window =
        CreateWindowExW(0, kViewClassName, L"view", WS_CHILD | WS_VISIBLE, 0, 0, width, height,
                        view->parking, nullptr, GetModuleHandleW(L"kevora_engine.dll"), nullptr);
    return view;
}

} // namespace

extern "C" {

// The arguments are recorded before the failure setting is checked, so a test sees them on either
// path. The caller holds the returned engine until kev_view_controller_create takes it over.
KevEngine* kev_engine_create(const KevEngineProject* project) {
    Record("engine_create struct_size_ok=%d assets=%s icu=%s app=%s args=%d console_window=%d",
           project->struct_size == sizeof(KevEngineProject), Narrow(project->assets_path).c_str(),
           Narrow(project->icu_data_path).c_str(), Narrow(project->app_library_path).c_str(),
           project->entry_argument_count, GetConsoleWindow() != nullptr);
    for (int index = 0; index < project->entry_argument_count; ++index) {
        Record("engine_argument index=%d utf8=%s", index,
               Hex(project->entry_arguments[index]).c_str());
    }
    if (Setting("KEVORA_STAND_IN_FAIL") == "engine") {
        Record("engine_create failed");
        return nullptr;
    }
    return new KevEngine();
}

KevViewController* kev_view_controller_create(int width, int height, KevEngine* engine) {
    Record("view_controller_create width=%d height=%d engine=%d", width, height, engine != nullptr);
    if (engine == nullptr) {
        return nullptr;
    }
    auto* controller = new KevViewController();
    // From here the controller owns the engine, even when the view fails below, so destroying the
    // controller frees it in both cases.
    controller->engine.reset(engine);
    theEngine = engine;
    // A simulated view failure still gives a controller, but with a null view, so the host has to
    // check what kev_view_controller_get_view returns.
    if (Setting("KEVORA_STAND_IN_FAIL") == "view") {
        std::fputs("Failed to create view controller.\n", stderr);
        std::fflush(stderr);
        return controller;
    }
    controller->view = MakeView(width, height);
    return controller;
}

void kev_view_controller_destroy(KevViewController* controller) {
    Record("view_controller_destroy");
    if (controller == nullptr) {
        return;
    }
    // Both handles are destroyed because an adopted view is no longer a child of the parking
    // window and would not go with it.
    if (controller->view) {
        DestroyWindow(controller->view->window);
        DestroyWindow(controller->view->parking);
    }
    // Cleared before the delete, as RenderFrame reads this pointer; another controller's engine is
    // left in place.
    if (theEngine == controller->engine.get()) {
        theEngine = nullptr;
    }
    delete controller;
}

KevEngine* kev_view_controller_get_engine(KevViewController* controller) {
    Record("view_controller_get_engine");
    return controller->engine.get();
}

KevView* kev_view_controller_get_view(KevViewController* controller) {
    Record("view_controller_get_view");
    return controller->view.get();
}

void kev_view_controller_force_redraw(KevViewController* controller) {
    Record("force_redraw");
    if (!controller->view) {
        return;
    }
    if (Setting("KEVORA_STAND_IN_SCENARIO") == "noframe") {
        // An engine that never draws: the scenario watches the window stay hidden.
        kevora::stand_in::StartScenario(controller->view->window);
    } else {
        // Posted, so the frame comes later from the message loop, and a callback set after this
        // call but before the loop runs is still seen.
        PostMessageW(controller->view->window, kRenderFrameMessage, 0, 0);
    }
}

// Records each message the host forwards and answers from the scenario's claims. The result is
// written only for a claimed message, so the host must use it only when true comes back. The
// scenario's custom message, for instance, is logged as 0x8042.
bool kev_view_controller_handle_top_level_message(KevViewController* controller,
                                                  KevNativeWindow window, uint32_t message,
                                                  uintptr_t wparam, intptr_t lparam,
                                                  intptr_t* result) {
    (void)controller;
    (void)wparam;
    (void)lparam;
    const bool claimed = kevora::stand_in::IsClaimed(message, *result);
    Record("top_level_message message=0x%04x window_ok=%d claimed=%d", message,
           IsWindow(static_cast<HWND>(window)) != FALSE, claimed);
    return claimed;
}

KevNativeWindow kev_view_get_native_window(KevView* view) {
    Record("view_get_native_window");
    return view->window;
}

void kev_engine_reload_system_fonts(KevEngine* engine) {
    Record("reload_system_fonts engine=%d", engine != nullptr);
}

// The recorded visibility is that of the host window at the time of the call, found by class name
// among the thread's top-level windows. A null callback skips the search and logs 0, then clears
// the slot.
void kev_engine_set_next_frame_callback(KevEngine* engine, KevNextFrameCallback callback,
                                        void* user_data) {
    HWND topLevel = nullptr;
    if (theEngine == engine && callback != nullptr) {
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND candidate, LPARAM found) -> BOOL {
                wchar_t name[64] = {};
                GetClassNameW(candidate, name, 64);
                if (std::wstring(name) == L"KevoraHostWindow") {
                    *reinterpret_cast<HWND*>(found) = candidate;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&topLevel));
    }
    Record("set_next_frame_callback host_window_visible=%d",
           topLevel != nullptr && IsWindowVisible(topLevel) != FALSE);
    engine->nextFrame = callback;
    engine->nextFrameData = user_data;
}

KevPluginRegistry* kev_engine_get_plugin_registry(KevEngine* engine) {
    Record("engine_get_plugin_registry");
    return &engine->registry;
}

KevPluginRegistrar* kev_plugin_registry_get_registrar(KevPluginRegistry* registry,
                                                      const char* plugin_name) {
    Record("plugin_registry_get_registrar name=%s", plugin_name);
    // operator[] adds an empty entry for a new name, filled just below; a second call with the
    // same name returns the same registrar.
    auto& registrar = registry->registrars[plugin_name];
    if (!registrar) {
        registrar = std::make_unique<KevPluginRegistrar>();
        registrar->name = plugin_name;
    }
    return registrar.get();
}

void kev_plugin_registrar_add_step(KevPluginRegistrar* registrar, KevRegistrationStep step,
                                   void* user_data) {
    Record("plugin_registrar_add_step name=%s", registrar->name.c_str());
    registrar->steps.emplace_back(step, user_data);
}

const char* kev_plugin_registrar_get_name(KevPluginRegistrar* registrar) {
    // Points into the registrar's own string, valid as long as the registrar lives.
    return registrar->name.c_str();
}

void kev_view_set_title(KevView*, const char* title_utf8) {
    Record("view_set_title title=%s", title_utf8);
}

void kev_view_show(KevView*) {
    Record("view_show");
}

// Returns at once without dispatching messages, so posted frames and scenario steps need a message
// loop run elsewhere.
int kev_engine_run_event_loop(KevEngine*) {
    Record("engine_run_event_loop");
    return 0;
}

double kev_engine_primary_screen_scale(KevEngine*) {
    Record("engine_primary_screen_scale");
    return 1.0;
}

// The real engine's answer (Windows' per-monitor DPI), unless a test sets the DPI to answer.
unsigned int kev_get_dpi_for_monitor(KevNativeMonitor monitor) {
    // A set variable wins and the monitor's own DPI is not asked for: with 144 the record ends in
    // dpi=144 source=test.
    const bool given = !Setting("KEVORA_STAND_IN_DPI").empty();
    const unsigned int dpi =
        given ? static_cast<unsigned int>(IntegerSetting("KEVORA_STAND_IN_DPI", 96))
              : kevora::engine::monitorDpi(static_cast<HMONITOR>(monitor));
    Record("get_dpi_for_monitor monitor=%d dpi=%u source=%s", monitor != nullptr, dpi,
           given ? "test" : "system");
    return dpi;
}

// Logs where both streams lead at the moment of the call, for example stdout=pipe.
void kev_resync_output_streams(void) {
    Record("resync_output_streams stdout=%s stderr=%s", FileTypeName(stdout), FileTypeName(stderr));
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    // Installed on process attach alone, so that new threads do not install the probes again.
    if (reason == DLL_PROCESS_ATTACH) {
        kevora::stand_in::InstallSystemCallProbes();
    }
    return TRUE;
}
}
