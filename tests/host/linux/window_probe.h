#pragma once

#include <X11/Xlib.h>
#include <chrono>
#include <string>
#include <sys/types.h>

namespace kevora::probe {

/// Opens the default display; windows that vanish while they are being looked at (other programs
/// come and go) are not an error there. Null when there is no display.
Display* openDisplay();

/// What session bus a started program finds: the one of the environment, or none at all.
enum class SessionBus { inherited, unreachable };

/// Starts `program` in a fresh process with its own HOME and config folders, from "/" so that
/// nothing depends on the working folder. Without `withDisplay` it sees no display at all.
pid_t startProgram(const char* program, bool withDisplay, const std::string& home,
                   SessionBus bus = SessionBus::inherited);

/// The exit code of `pid` once it has ended, 128 + signal when killed, or -1 when it did not end
/// within `limit` (it is killed then).
int waitForExit(pid_t pid, std::chrono::milliseconds limit);

/// The viewable window of that title that a program made as its top-level window (directly
/// under the root, or inside a window manager's frame), or 0.
Window findViewableWindow(Display* display, const std::string& title);

/// Polls until a viewable window of that title exists; 0 when `limit` passes first.
Window waitForViewableWindow(Display* display, const std::string& title,
                             std::chrono::milliseconds limit);

/// Waits until something is drawn into the window (the X server reports damage to it): true once
/// it is, false when `limit` passes first. Drawing done before the call is not seen.
bool waitForFirstDrawing(Display* display, Window window, std::chrono::milliseconds limit);

/// Watches the window's drawings from now on and gives the moment of the last one before the
/// window stays unchanged for `quiet`, or before `limit` passes; the call's own start when
/// nothing is drawn. A program that shows its window first and fills it a few frames later is
/// only finished with its first screen then.
std::chrono::steady_clock::time_point lastDrawingBeforeQuiet(Display* display, Window window,
                                                             std::chrono::milliseconds quiet,
                                                             std::chrono::milliseconds limit);

/// The resident set size of the process in kilobytes (VmRSS), or -1.
long residentKilobytes(pid_t pid);

/// Asks the window to close as a window manager would (WM_DELETE_WINDOW).
void closeGracefully(Display* display, Window window);

} // namespace kevora::probe
