#pragma once

namespace kevora {

/// The host's one window class, registered at first use and unregistered when no host window
/// object is left.
class WindowClassRegistry {
public:
    /// The registry of this process, made at first use.
    [[nodiscard]] static WindowClassRegistry& Instance() noexcept;

    /// Registers the class unless it already is; returns its name.
    [[nodiscard]] const wchar_t* EnsureRegistered() noexcept;
    void Unregister() noexcept;

    WindowClassRegistry(const WindowClassRegistry&) = delete;
    WindowClassRegistry& operator=(const WindowClassRegistry&) = delete;

private:
    WindowClassRegistry() = default;

    bool m_registered = false;
};

} // namespace kevora
