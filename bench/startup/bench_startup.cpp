// Time from starting the program to its window being on screen, for kevora and for the smallest
// Qt Quick program, measured alternately in the same run on the same display.
#include "window_probe.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using namespace kevora::probe;

namespace {

/// Milliseconds until the window is viewable, or a negative number when it never was.
double timeToWindow(Display* display, const char* program, const std::string& title,
                    const std::string& home) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = startProgram(program, true, home);
    const Window window = waitForViewableWindow(display, title, 30s);
    const std::chrono::duration<double, std::milli> elapsed =
        std::chrono::steady_clock::now() - start;
    if (window != 0)
        closeGracefully(display, window);
    if (waitForExit(pid, 10s) != 0)
        std::fprintf(stderr, "%s did not end cleanly\n", program);
    return window != 0 ? elapsed.count() : -1.0;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PATH_TO_KEVORA PATH_TO_REFERENCE [RUNS]\n", argv[0]);
        return 2;
    }
    // The programs start from "/", so their paths must not depend on the working folder.
    char kevora[PATH_MAX];
    char referenceProgram[PATH_MAX];
    if (realpath(argv[1], kevora) == nullptr || realpath(argv[2], referenceProgram) == nullptr) {
        std::fprintf(stderr, "program not found\n");
        return 2;
    }
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 9;
    Display* display = openDisplay();
    if (display == nullptr) {
        std::fprintf(stderr, "no X display (run under xvfb-run)\n");
        return 2;
    }
    char homeTemplate[] = "/tmp/kevora-bench-startup-XXXXXX";
    const std::string home = mkdtemp(homeTemplate);

    // One start of each first, so that both read their libraries from the page cache.
    timeToWindow(display, kevora, "kevora", home);
    timeToWindow(display, referenceProgram, "kevora-reference", home);

    std::vector<double> ours;
    std::vector<double> reference;
    for (int i = 0; i < runs; ++i) {
        ours.push_back(timeToWindow(display, kevora, "kevora", home));
        reference.push_back(timeToWindow(display, referenceProgram, "kevora-reference", home));
        std::printf("run %d: kevora %.1f ms, reference %.1f ms\n", i + 1, ours.back(),
                    reference.back());
    }
    XCloseDisplay(display);
    if (*std::min_element(ours.begin(), ours.end()) < 0 ||
        *std::min_element(reference.begin(), reference.end()) < 0) {
        std::fprintf(stderr, "a window never appeared\n");
        return 1;
    }
    const double oursMs = median(ours);
    const double referenceMs = median(reference);
    std::printf("start to first window, median of %d runs (sign-in path, empty store)\n", runs);
    std::printf("  kevora            %8.1f ms\n", oursMs);
    std::printf("  minimal Qt Quick  %8.1f ms\n", referenceMs);
    std::printf("RESULT runs=%d kevora_ms=%.1f reference_ms=%.1f vs_reference=%.2f\n", runs, oursMs,
                referenceMs, oursMs / referenceMs);
    return 0;
}
