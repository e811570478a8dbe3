/*
 * Reads the user's app mode from the registry and passes it to the window manager as a title bar
 * attribute.
 */
#include "system_theme.h"

#include <dwmapi.h>

namespace kevora {
namespace {

constexpr const wchar_t* kPersonalizeKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr const wchar_t* kLightThemeValue = L"AppsUseLightTheme";
// DWMWA_USE_IMMERSIVE_DARK_MODE; older SDK headers do not name it yet.
constexpr DWORD kImmersiveDarkModeAttribute = 20;

} // namespace

void ApplySystemTheme(HWND window) noexcept {
    DWORD useLightTheme = 0;
    DWORD size = sizeof(useLightTheme);
    // Fails when the value is missing or not a DWORD, and the title bar then stays as it is.
    if (RegGetValueW(HKEY_CURRENT_USER, kPersonalizeKey, kLightThemeValue, RRF_RT_REG_DWORD,
                     nullptr, &useLightTheme, &size) != ERROR_SUCCESS) {
        return;
    }
    // The value names the light theme, so it is inverted: 0 gives TRUE, 1 gives FALSE.
    const BOOL darkMode = useLightTheme == 0 ? TRUE : FALSE;
    DwmSetWindowAttribute(window, kImmersiveDarkModeAttribute, &darkMode, sizeof(darkMode));
}

} // namespace kevora
