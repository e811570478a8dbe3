/*
 * Ties one native window to one object and routes its messages there. OpenWindow passes `this` to
 * CreateWindowExW; WindowProcedure stores it in the window's user data at WM_NCCREATE and
 * afterwards hands messages to the virtual HandleMessage. Teardown may begin in
 * DestroyNativeWindow or with WM_DESTROY, and each leads into the other, so BeforeDestroy can run
 * more than once for one window. A shared count of objects, not of open windows, decides when the
 * window class is unregistered.
 */
#include "win32_window.h"

#include "kevora/engine.h"
#include "system_theme.h"
#include "window_class_registry.h"

#include <memory>
#include <type_traits>

namespace kevora {
namespace {

constexpr double kDefaultDpi = 96.0;

struct LibraryDeleter {
    void operator()(HMODULE library) const noexcept { FreeLibrary(library); }
};
using UniqueLibrary = std::unique_ptr<std::remove_pointer_t<HMODULE>, LibraryDeleter>;

// Truncates toward zero: at 120 DPI the scale is 1.25, so 10 becomes 12; at 144 DPI it is 1.5, so
// 1280 becomes 1920.
int Scaled(int logical, double scale) noexcept {
    return static_cast<int>(logical * scale);
}

// Scales the title bar and frame with the monitor's DPI; the function only exists from
// Windows 10 version 1607 on, so it is looked up at run time.
void EnableNonClientDpiScalingIfAvailable(HWND window) noexcept {
    const UniqueLibrary user32{LoadLibraryA("User32.dll")};
    if (!user32) {
        return;
    }
    using EnableNonClientDpiScalingFunction = BOOL(WINAPI*)(HWND);
    const auto enable = reinterpret_cast<EnableNonClientDpiScalingFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(user32.get(), "EnableNonClientDpiScaling")));
    if (enable != nullptr) {
        enable(window);
    }
}

void FillClientArea(HWND parent, HWND child) noexcept {
    RECT client{};
    GetClientRect(parent, &client);
    MoveWindow(child, client.left, client.top, client.right - client.left,
               client.bottom - client.top, TRUE);
}

} // namespace

Win32Window::Win32Window() noexcept {
    ++liveWindowCount;
}

Win32Window::~Win32Window() {
    // Lowered before the native window goes, so that the last object sees a count of 0 in
    // DestroyNativeWindow and unregisters the class.
    --liveWindowCount;
    DestroyNativeWindow();
}

bool Win32Window::OpenWindow(const std::wstring& title, Point origin, Size size) noexcept {
    // Reopening replaces the earlier window. This object is itself counted, so the class is not
    // unregistered here.
    DestroyNativeWindow();
    const wchar_t* className = WindowClassRegistry::Instance().EnsureRegistered();

    const POINT originPoint{origin.x, origin.y};
    const HMONITOR monitor = MonitorFromPoint(originPoint, MONITOR_DEFAULTTONEAREST);
    const double scale = kev_get_dpi_for_monitor(monitor) / kDefaultDpi;

    const HWND window = CreateWindowExW(0, className, title.c_str(), WS_OVERLAPPEDWINDOW,
                                        Scaled(origin.x, scale), Scaled(origin.y, scale),
                                        Scaled(size.width, scale), Scaled(size.height, scale),
                                        nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (window == nullptr) {
        return false;
    }
    ApplySystemTheme(window);
    // When AfterCreate fails the native window still exists; the destructor or the next OpenWindow
    // destroys it.
    return AfterCreate();
}

void Win32Window::Reveal() noexcept {
    if (m_windowHandle != nullptr) {
        ShowWindow(m_windowHandle, SW_SHOWNORMAL);
    }
}

void Win32Window::DestroyNativeWindow() noexcept {
    BeforeDestroy();
    if (m_windowHandle != nullptr) {
        // Sends WM_DESTROY before it returns, which clears the handle and enters this method
        // again. The inner call finds no handle and so does not destroy the window twice.
        DestroyWindow(m_windowHandle);
        m_windowHandle = nullptr;
    }
    if (liveWindowCount == 0) {
        WindowClassRegistry::Instance().Unregister();
    }
}

void Win32Window::AttachContent(HWND content) noexcept {
    m_contentWindow = content;
    // Comes before the resize because MoveWindow places a child relative to its parent's client
    // area.
    SetParent(content, m_windowHandle);
    FillClientArea(m_windowHandle, content);
    SetFocus(content);
}

RECT Win32Window::ClientRect() const noexcept {
    RECT client{};
    GetClientRect(m_windowHandle, &client);
    return client;
}

void Win32Window::SetQuitWhenClosed(bool quitWhenClosed) noexcept {
    m_quitWhenClosed = quitWhenClosed;
}

LRESULT CALLBACK Win32Window::WindowProcedure(HWND window, UINT message, WPARAM wparam,
                                              LPARAM lparam) noexcept {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        // Messages that arrive before WM_NCCREATE find no stored pointer and get the default
        // handling below.
        if (auto* self = static_cast<Win32Window*>(creation->lpCreateParams)) {
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
            EnableNonClientDpiScalingIfAvailable(window);
            self->m_windowHandle = window;
        }
        return DefWindowProcW(window, message, wparam, lparam);
    }
    if (auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
        return self->HandleMessage(window, message, wparam, lparam);
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::HandleMessage(HWND window, UINT message, WPARAM wparam,
                                   LPARAM lparam) noexcept {
    switch (message) {
    case WM_DESTROY:
        // The window is already being destroyed, so the handle is cleared first and
        // DestroyNativeWindow only runs the hook and the class check.
        m_windowHandle = nullptr;
        DestroyNativeWindow();
        if (m_quitWhenClosed) {
            // Makes GetMessageW return 0, which ends the message loop.
            PostQuitMessage(0);
        }
        return 0;
    case WM_DPICHANGED: {
        // Windows suggests a rectangle already scaled for the new DPI; a resulting change of size
        // arrives as WM_SIZE and refits the content.
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SIZE:
        // Null for the sizes sent during creation, before AttachContent has run.
        if (m_contentWindow != nullptr) {
            FillClientArea(window, m_contentWindow);
        }
        return 0;
    case WM_ACTIVATE:
        if (m_contentWindow != nullptr) {
            // Keyboard input belongs to the content child, while the default handling would focus
            // the top-level window.
            SetFocus(m_contentWindow);
        }
        return 0;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        ApplySystemTheme(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

bool Win32Window::AfterCreate() noexcept {
    return true;
}

void Win32Window::BeforeDestroy() noexcept {}

} // namespace kevora
