// Starts the bundle's program the way a user does and checks what appears on the X display:
// one window titled "kevora" of 1280 x 720, and exit code 0 once that window is closed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Raised by check() and turned into the exit code at the end of main.
int failures = 0;

// Reports and carries on, so one run shows the result of the later checks too.
void check(bool condition, const char* what) {
    std::printf("%s: %s\n", condition ? "PASS" : "FAIL", what);
    if (!condition)
        ++failures;
}

// Forks and replaces the child with `program`; the parent gets the child's pid and must collect it
// with waitForExit.
pid_t startProgram(const char* program, bool withDisplay, const std::string& home) {
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        // A platform inherited from the test's environment, such as "offscreen", would keep the
        // window off the X display.
        unsetenv("QT_QPA_PLATFORM");
        // Both variables have to go: with either one left the program could still find a display.
        if (!withDisplay) {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
        }
        // The program's folder is not the working folder, as when started from a desktop menu.
        if (chdir("/") != 0)
            _exit(126);
        execl(program, program, static_cast<char*>(nullptr));
        // Reached when execl fails, as it does not return otherwise. _exit skips the parent's exit
        // handlers and the copied stdio buffer, which would print pending lines twice.
        _exit(127);
    }
    return pid;
}

int waitForExit(pid_t pid, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        // A crash cannot pass for a normal end: SIGSEGV (11) gives 139.
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The second waitpid blocks until the killed child is collected, so no zombie stays behind.
    // The -1 returned then is outside the 0 to 255 of real exit codes.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

std::string windowName(Display* display, Window window) {
    XTextProperty property{};
    if (XGetWMName(display, window, &property) == 0 || property.value == nullptr)
        return {};
    // Copied by its length before XFree releases the memory Xlib allocated for it.
    std::string name(reinterpret_cast<const char*>(property.value), property.nitems);
    XFree(property.value);
    return name;
}

/// The viewable top-level window of that name, or 0.
Window findViewableWindow(Display* display, const std::string& name) {
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, root, &root, &parent, &children, &count) == 0)
        return 0;
    // Looks at direct children of the root, which is where a program's window sits as long as no
    // window manager has wrapped it in a frame.
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable && windowName(display, children[i]) == name)
            found = children[i];
    }
    XFree(children);
    return found;
}

// Sends the message a window manager sends for the close button, so the program goes through its
// own shutdown and can set its exit code. Destroying the window from outside would bypass that.
void closeGracefully(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    // XSendEvent just queues the request. The wait that follows makes no Xlib call, so without
    // this flush the program would not be asked to close.
    XFlush(display);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PATH_TO_KEVORA\n", argv[0]);
        // 2 means that the test could not run, as opposed to 1 for failed checks.
        return 2;
    }
    const char* program = argv[1];
    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char homeTemplate[] = "/tmp/kevora-startup-XXXXXX";
    const std::string home = mkdtemp(homeTemplate);

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }

    const pid_t pid = startProgram(program, true, home);
    Window window = 0;
    const auto started = std::chrono::steady_clock::now();
    while (window == 0 && std::chrono::steady_clock::now() - started < std::chrono::seconds(30)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        window = findViewableWindow(display, "kevora");
    }
    // Up to one polling step of 20 ms too long, as the window may have appeared during the sleep.
    const auto shownAfter = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    check(window != 0, "a window titled \"kevora\" is shown");
    if (window != 0) {
        std::printf("shown after %lld ms\n", static_cast<long long>(shownAfter.count()));
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, window, &attributes);
        check(attributes.width == 1280 && attributes.height == 720, "it is 1280 x 720");
        closeGracefully(display, window);
    }
    // Without a window nobody asked the program to close, so this check then fails as well, after
    // the 20 seconds.
    check(waitForExit(pid, std::chrono::seconds(20)) == 0, "closing the window exits with 0");
    XCloseDisplay(display);

    // Uses the same home as the first run, so the missing display is what differs between the two.
    const pid_t headless = startProgram(program, false, home);
    check(waitForExit(headless, std::chrono::seconds(20)) == 1, "no display: exit code 1");

    std::printf("%d passed, %d failed\n", 4 - failures, failures);
    return failures == 0 ? 0 : 1;
}
