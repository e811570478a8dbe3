/*
 * Asks Windows for the monitor's own DPI, then for that of the screen's device context, and
 * settles for 96 last.
 */
#include "monitor_dpi.h"

#include <shellscalingapi.h>

namespace kevora::engine {
namespace {

constexpr unsigned int defaultDpi = 96;

unsigned int systemDpi() noexcept {
    const HDC screen = GetDC(nullptr);
    if (screen == nullptr)
        return defaultDpi;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<unsigned int>(dpi) : defaultDpi;
}

} // namespace

unsigned int monitorDpi(HMONITOR monitor) noexcept {
    UINT x = 0;
    UINT y = 0;
    // Checking x alone is enough, since Windows reports the same DPI for both axes.
    if (monitor != nullptr && SUCCEEDED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &x, &y)) &&
        x > 0)
        return x;
    return systemDpi();
}

} // namespace kevora::engine
