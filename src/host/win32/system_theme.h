#pragma once

#include <windows.h>

namespace kevora {

/// Gives `window` a dark title bar when the user's apps run in dark mode and a light one
/// otherwise; leaves the title bar alone when the mode cannot be read.
void ApplySystemTheme(HWND window) noexcept;

} // namespace kevora
