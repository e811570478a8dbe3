// The Windows program: prepares the process, opens the main window running the app bundle in
// "data" and runs the message loop until that window is closed.
#include "command_line.h"
#include "console.h"
#include "engine_project.h"
#include "engine_view_window.h"

#include <objbase.h>
#include <windows.h>

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitNoWindow = 1;

void RunMessageLoop() noexcept {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) != 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace

// The show command is not used: the window shows itself once the engine has drawn a frame.
int APIENTRY wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    kevora::AttachOrCreateConsole();
    // Plugins and the engine expect a single-threaded apartment; without one they still run.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    kevora::EngineProject project(L"data");
    project.SetEntryArguments(kevora::CommandLineArguments());

    kevora::EngineViewWindow window(project);
    if (!window.OpenWindow(L"kevora", {10, 10}, {1280, 720})) {
        return kExitNoWindow;
    }
    window.SetQuitWhenClosed(true);
    RunMessageLoop();
    CoUninitialize();
    return kExitSuccess;
}
