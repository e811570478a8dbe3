#pragma once

// Plain Win32, no Qt: the DPI query of the engine's C API answers before any engine (and any Qt
// application) exists, and the Windows host's tests build it into their stand-in engine.
#include <windows.h>

namespace kevora::engine {

/// The effective DPI of `monitor` as Windows reports it to a program aware of each monitor's
/// DPI (the host declares so in its manifest); the system's DPI when the monitor cannot be
/// asked (no monitor, an invalid handle), and 96 when not even that can be told.
unsigned int monitorDpi(HMONITOR monitor) noexcept;

} // namespace kevora::engine
