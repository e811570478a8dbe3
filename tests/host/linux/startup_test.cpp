// Starts the bundle's program the way a user does and checks what appears on the X display:
// one window titled "kevora" of 1280 x 720, without libmpv loaded yet (it comes with the first
// player), exit code 0 once that window is closed, and exit code 1 where there is no display at
// all.
#include "window_probe.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace std::chrono_literals;
using namespace kevora::probe;

namespace {

int passed = 0;
int failed = 0;

void check(bool condition, const char* what) {
    std::printf("%s: %s\n", condition ? "PASS" : "FAIL", what);
    ++(condition ? passed : failed);
}

/// Whether a library whose file name contains `name` is mapped into the process.
bool hasLoaded(pid_t pid, const std::string& name) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(name) != std::string::npos)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PATH_TO_KEVORA\n", argv[0]);
        return 2;
    }
    const char* program = argv[1];
    char homeTemplate[] = "/tmp/kevora-startup-XXXXXX";
    const std::string home = mkdtemp(homeTemplate);

    Display* display = openDisplay();
    if (display == nullptr) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }

    const pid_t pid = startProgram(program, true, home);
    const Window window = waitForViewableWindow(display, "kevora", 30s);
    check(window != 0, "a window titled \"kevora\" is shown");
    if (window != 0) {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, window, &attributes);
        check(attributes.width == 1280 && attributes.height == 720, "it is 1280 x 720");
        check(hasLoaded(pid, "libQt6Quick.so") && !hasLoaded(pid, "libmpv.so"),
              "libmpv is not loaded before the first player");
        closeGracefully(display, window);
    }
    check(waitForExit(pid, 20s) == 0, "closing the window exits with 0");
    XCloseDisplay(display);

    const pid_t headless = startProgram(program, false, home);
    check(waitForExit(headless, 20s) == 1, "no display: exit code 1");

    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
