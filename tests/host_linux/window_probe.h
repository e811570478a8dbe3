#pragma once

#include <X11/Xlib.h>
#include <chrono>
#include <string>
#include <sys/types.h>

namespace kevora::probe {

/// Opens the default display; windows that vanish while they are being looked at (other programs
/// come and go) are not an error there. Null when there is no display.
Display* openDisplay();

/// Starts `program` in a fresh process with its own HOME and config folders, from "/" so that
/// nothing depends on the working folder. Without `withDisplay` it sees no display at all.
pid_t startProgram(const char* program, bool withDisplay, const std::string& home);

/// The exit code of `pid` once it has ended, 128 + signal when killed, or -1 when it did not end
/// within `limit` (it is killed then).
int waitForExit(pid_t pid, std::chrono::milliseconds limit);

/// The viewable top-level window of that title, or 0.
Window findViewableWindow(Display* display, const std::string& title);

/// Polls until a viewable window of that title exists; 0 when `limit` passes first.
Window waitForViewableWindow(Display* display, const std::string& title,
                             std::chrono::milliseconds limit);

/// Asks the window to close as a window manager would (WM_DELETE_WINDOW).
void closeGracefully(Display* display, Window window);

} // namespace kevora::probe
