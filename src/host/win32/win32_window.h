#pragma once

#include <string>
#include <windows.h>

namespace kevora {

/// A top-level window of the host's own class, sized in logical pixels for its monitor's DPI,
/// with a title bar that follows the user's app mode and one content child filling its client
/// area. Derived windows fill in the hooks.
class Win32Window {
public:
    struct Point {
        int x = 0;
        int y = 0;
    };
    struct Size {
        int width = 0;
        int height = 0;
    };

    Win32Window() noexcept;
    virtual ~Win32Window();

    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    /// Creates the hidden native window at `origin` with the outer `size`, both in logical
    /// pixels; true when it exists and `AfterCreate` succeeded.
    [[nodiscard]] bool OpenWindow(const std::wstring& title, Point origin, Size size) noexcept;
    /// Shows the window normally.
    void Reveal() noexcept;
    /// Destroys the native window this object owns, if any.
    void DestroyNativeWindow() noexcept;
    /// Makes `content` the child that fills the client area and has the keyboard focus.
    void AttachContent(HWND content) noexcept;
    [[nodiscard]] RECT ClientRect() const noexcept;
    /// When set, destroying the native window ends the thread's message loop.
    void SetQuitWhenClosed(bool quitWhenClosed) noexcept;

    [[nodiscard]] HWND WindowHandle() const noexcept { return m_windowHandle; }
    [[nodiscard]] HWND ContentWindow() const noexcept { return m_contentWindow; }

    /// The window procedure of the host's window class.
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam,
                                            LPARAM lparam) noexcept;
    /// How many window objects exist in this process.
    [[nodiscard]] static int LiveWindowCount() noexcept { return liveWindowCount; }

protected:
    virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
    /// Runs at the end of `OpenWindow`, while the window is still hidden.
    [[nodiscard]] virtual bool AfterCreate() noexcept;
    /// Runs whenever the native window is about to go.
    virtual void BeforeDestroy() noexcept;

private:
    static inline int liveWindowCount = 0;

    bool m_quitWhenClosed = false;
    HWND m_windowHandle = nullptr;
    HWND m_contentWindow = nullptr;
};

} // namespace kevora
