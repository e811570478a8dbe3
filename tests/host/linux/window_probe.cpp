/*
 * Starts programs in a child process and observes them from outside, through the X server and
 * /proc. A caller opens the display, starts a program, polls for its window by title, may then
 * time its drawing through damage reports, and finally asks it to close and collects its exit
 * code. Waiting is done by polling against a steady-clock deadline, so a program that hangs cannot
 * block a test for good. The drawing functions consume events from the display connection they are
 * given, so other events queued there are lost.
 */
#include "window_probe.h"

#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kevora::probe {
namespace {

std::string windowTitle(Display* display, Window window) {
    XTextProperty property{};
    if (XGetWMName(display, window, &property) == 0 || property.value == nullptr)
        return {};
    // The length comes from nitems, and the text is copied before Xlib's buffer is freed.
    std::string title(reinterpret_cast<const char*>(property.value), property.nitems);
    XFree(property.value);
    return title;
}

/// Programs' own top-level windows carry a class hint; helper windows of the toolkit do not.
bool hasClassHint(Display* display, Window window) {
    // Only the presence of the hint matters, but Xlib allocates both strings and the caller has to
    // free them.
    XClassHint hint{};
    if (XGetClassHint(display, window, &hint) == 0)
        return false;
    XFree(hint.res_name);
    XFree(hint.res_class);
    return true;
}

// Xlib's default handler ends the process on a protocol error. With this one, a query on a
// vanished window just reports failure to its caller. It applies to the whole process.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

Display* openDisplay() {
    Display* display = XOpenDisplay(nullptr);
    if (display != nullptr)
        XSetErrorHandler(ignoreError);
    return display;
}

pid_t startProgram(const char* program, bool withDisplay, const std::string& home, SessionBus bus) {
    const pid_t pid = fork();
    if (pid == 0) {
        // Runs in the child only, so the test's own environment stays as it was.
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        // Leaves the choice of platform plugin to Qt, whatever the test run itself was using.
        unsetenv("QT_QPA_PLATFORM");
        if (!withDisplay) {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
        }
        // An address where nothing listens: the libraries give up at once instead of starting a
        // bus (and the services it would activate) of their own.
        if (bus == SessionBus::unreachable)
            setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + home + "/no-bus").c_str(), 1);
        // _exit rather than exit: the child holds copies of the parent's unflushed stdio buffers,
        // which exit would write a second time. Code 126 means the folder change failed, 127 that
        // the program could not be started.
        if (chdir("/") != 0)
            _exit(126);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

int waitForExit(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        // WNOHANG returns at once while the child still runs. A child ended by signal 11 gives 128
        // + 11 = 139.
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // SIGKILL cannot be caught, so the blocking wait after it ends soon and leaves no zombie
    // behind.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

namespace {

// A window manager that draws frames puts each program's window inside a frame window of its own,
// so the program's window may sit a level or two below the root.
Window findViewableBelow(Display* display, Window parentWindow, const std::string& title,
                         int depth) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, parentWindow, &root, &parent, &children, &count) == 0)
        return 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes{};
        // A window is viewable only if its ancestors are mapped, so nothing below a skipped window
        // can match either.
        if (XGetWindowAttributes(display, children[i], &attributes) == 0 ||
            attributes.map_state != IsViewable)
            continue;
        if (hasClassHint(display, children[i]) && windowTitle(display, children[i]) == title)
            found = children[i];
        else if (depth > 0)
            found = findViewableBelow(display, children[i], title, depth - 1);
    }
    XFree(children);
    return found;
}

} // namespace

Window findViewableWindow(Display* display, const std::string& title) {
    // Depth 2 looks at the root's children and two further levels below them.
    return findViewableBelow(display, DefaultRootWindow(display), title, 2);
}

Window waitForViewableWindow(Display* display, const std::string& title,
                             std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // Looks once before the clock is consulted, so even a limit of zero gets one try.
    Window window = findViewableWindow(display, title);
    while (window == 0 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        window = findViewableWindow(display, title);
    }
    return window;
}

namespace {

// A new damage object starts with the whole window in it (its area as it was mapped, before the
// program drew anything): emptied at once, so that the next report is a drawing made from now on.
Damage watchDamage(Display* display, Window window, int eventBase) {
    // This level reports only when the damage goes from empty to non-empty; until it is emptied,
    // further drawing stays silent.
    const Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
    // Waits for the server, so that the initial report is already queued when the loop below
    // discards it.
    XSync(display, False);
    XEvent event{};
    while (XCheckTypedWindowEvent(display, window, eventBase + XDamageNotify, &event)) {
    }
    XDamageSubtract(display, damage, None, None);
    XFlush(display);
    return damage;
}

} // namespace

bool waitForFirstDrawing(Display* display, Window window, std::chrono::milliseconds limit) {
    int eventBase = 0;
    int errorBase = 0;
    if (XDamageQueryExtension(display, &eventBase, &errorBase) == 0)
        return false;
    // The extension's event numbers are assigned by the server, hence the offset from eventBase.
    const auto isDamage = [&](XEvent& event) {
        return event.type == eventBase + XDamageNotify &&
               reinterpret_cast<XDamageNotifyEvent&>(event).drawable == window;
    };
    const Damage damage = watchDamage(display, window, eventBase);
    XEvent event{};
    const auto end = std::chrono::steady_clock::now() + limit;
    bool drawn = false;
    while (!drawn && std::chrono::steady_clock::now() < end) {
        while (!drawn && XPending(display) > 0) {
            XNextEvent(display, &event);
            drawn = isDamage(event);
        }
        if (!drawn)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    XDamageDestroy(display, damage);
    // True discards what is still queued, so that late damage events do not reach the next wait.
    XSync(display, True);
    return drawn;
}

std::chrono::steady_clock::time_point lastDrawingBeforeQuiet(Display* display, Window window,
                                                             std::chrono::milliseconds quiet,
                                                             std::chrono::milliseconds limit) {
    using Clock = std::chrono::steady_clock;
    const auto begin = Clock::now();
    int eventBase = 0;
    int errorBase = 0;
    if (XDamageQueryExtension(display, &eventBase, &errorBase) == 0)
        return begin;
    const Damage damage = watchDamage(display, window, eventBase);
    XEvent event{};
    auto last = begin;
    const auto end = begin + limit;
    // Quiet is measured from the last drawing, or from the start if there was none. With quiet at
    // 500 ms and drawings at 120 and 300 ms, the loop ends near 800 ms and the result is about 300
    // ms.
    while (Clock::now() < end && Clock::now() - last < quiet) {
        bool drew = false;
        while (XPending(display) > 0) {
            XNextEvent(display, &event);
            if (event.type == eventBase + XDamageNotify &&
                reinterpret_cast<XDamageNotifyEvent&>(event).drawable == window)
                drew = true;
        }
        if (drew) {
            // The time at which the report is noticed; several reports read in one pass count as
            // one drawing.
            last = Clock::now();
            // Reported again only once emptied.
            XDamageSubtract(display, damage, None, None);
            XFlush(display);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    XDamageDestroy(display, damage);
    XSync(display, True);
    return last;
}

long residentKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    // For "VmRSS:   5120 kB", dropping six characters leaves "   5120 kB"; stol skips the blanks
    // and stops at the unit, giving 5120.
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

void closeGracefully(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    // Format 32 selects the data.l members, where the protocol atom and the timestamp go.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    // No reply is awaited, so without the flush the request could sit in Xlib's buffer while the
    // caller waits for the program to exit.
    XFlush(display);
}

} // namespace kevora::probe
