#include "window_class_registry.h"

#include "resources/resource.h"
#include "win32_window.h"

#include <windows.h>

namespace kevora {
namespace {

constexpr const wchar_t* kWindowClassName = L"KevoraHostWindow";

} // namespace

WindowClassRegistry& WindowClassRegistry::Instance() noexcept {
    static WindowClassRegistry registry;
    return registry;
}

const wchar_t* WindowClassRegistry::EnsureRegistered() noexcept {
    if (!m_registered) {
        const HINSTANCE module = GetModuleHandleW(nullptr);
        WNDCLASSW windowClass{};
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = &Win32Window::WindowProcedure;
        windowClass.hInstance = module;
        windowClass.hIcon = LoadIconW(module, MAKEINTRESOURCEW(IDI_APP_ICON));
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kWindowClassName;
        // A failed registration shows up as a failed CreateWindowExW, which callers report.
        RegisterClassW(&windowClass);
        m_registered = true;
    }
    return kWindowClassName;
}

void WindowClassRegistry::Unregister() noexcept {
    // Unregistering fails while a window of the class still exists (it is called once more when
    // the window is gone), so the class counts as registered until the call succeeds.
    if (UnregisterClassW(kWindowClassName, GetModuleHandleW(nullptr))) {
        m_registered = false;
    }
}

} // namespace kevora
