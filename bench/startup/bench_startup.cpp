// Start-up of kevora beside the smallest Qt Quick program, started alternately on the same X
// display: the time from starting the process to its window being on screen and to the first
// drawing in it, and the memory each holds once at rest. kevora starts twice per round: with an
// empty store (the sign-in screen) and with a stored account (the home screen).
// Works on a bare X server (Xvfb) and under a window manager.
#include "window_probe.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using namespace kevora::probe;

namespace {

/// How long a program is left alone after its first drawing before its memory is read.
constexpr auto restTime = 1500ms;
/// How long a window must stay unchanged for its first screen to count as complete.
constexpr auto quietTime = 300ms;

struct Start {
    double viewableMs = 0;
    double drawnMs = 0;
    double settledMs = 0;
    double restMegabytes = 0;
};

struct Program {
    const char* label;
    const char* path;
    const char* title;
    std::string home;
    std::vector<Start> starts;
};

std::optional<Start> startOnce(Display* display, const Program& program) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const pid_t pid = startProgram(program.path, true, program.home, SessionBus::unreachable);
    const Window window = waitForViewableWindow(display, program.title, 30s);
    const auto viewable = Clock::now();
    const bool drawn = window != 0 && waitForFirstDrawing(display, window, 30s);
    const auto firstDrawing = Clock::now();
    std::optional<Start> result;
    if (drawn) {
        const auto settled = lastDrawingBeforeQuiet(
            display, window, std::chrono::duration_cast<std::chrono::milliseconds>(quietTime),
            std::chrono::duration_cast<std::chrono::milliseconds>(restTime));
        std::this_thread::sleep_until(firstDrawing + restTime);
        const auto ms = [start](Clock::time_point at) {
            return std::chrono::duration<double, std::milli>(at - start).count();
        };
        result = Start{ms(viewable), ms(firstDrawing), ms(std::max(settled, firstDrawing)),
                       double(residentKilobytes(pid)) / 1024.0};
    }
    if (window != 0)
        closeGracefully(display, window);
    if (waitForExit(pid, 10s) != 0)
        std::fprintf(stderr, "%s did not end cleanly\n", program.path);
    return result;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename Field>
double medianOf(const Program& program, Field field) {
    std::vector<double> values;
    for (const Start& start : program.starts)
        values.push_back(start.*field);
    return median(values);
}

std::string makeHome() {
    char folder[] = "/tmp/kevora-bench-startup-XXXXXX";
    return mkdtemp(folder);
}

/// Puts the pointer in the screen's bottom-right corner, outside the windows: a control that
/// appears under the pointer fades in its hover highlight, which would add the length of that
/// fade to the complete first screen wherever the pointer happened to rest.
void parkPointer(Display* display) {
    const int screen = DefaultScreen(display);
    XWarpPointer(display, None, RootWindow(display, screen), 0, 0, 0, 0,
                 DisplayWidth(display, screen) - 1, DisplayHeight(display, screen) - 1);
    XSync(display, False);
}

bool storeAccount(const char* helper, const std::string& home) {
    const pid_t pid = startProgram(helper, false, home, SessionBus::unreachable);
    return waitForExit(pid, 30s) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: %s PATH_TO_KEVORA PATH_TO_REFERENCE PATH_TO_STORE_ACCOUNT [RUNS]\n",
                     argv[0]);
        return 2;
    }
    // The programs start from "/", so their paths must not depend on the working folder.
    char kevora[PATH_MAX];
    char reference[PATH_MAX];
    char storeHelper[PATH_MAX];
    if (realpath(argv[1], kevora) == nullptr || realpath(argv[2], reference) == nullptr ||
        realpath(argv[3], storeHelper) == nullptr) {
        std::fprintf(stderr, "program not found\n");
        return 2;
    }
    const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 9;
    Display* display = openDisplay();
    if (display == nullptr) {
        std::fprintf(stderr, "no X display (run under xvfb-run)\n");
        return 2;
    }

    std::vector<Program> programs = {
        {"minimal Qt Quick", reference, "kevora-reference", makeHome(), {}},
        {"kevora, empty store", kevora, "kevora", makeHome(), {}},
        {"kevora, stored account", kevora, "kevora", makeHome(), {}},
    };
    if (!storeAccount(storeHelper, programs[2].home)) {
        std::fprintf(stderr, "the account could not be stored\n");
        return 1;
    }

    std::printf(
        "Each start: from fork() of the program to its top-level window being viewable on "
        "the X server, to the first drawing the X server reports in it (damage), and to "
        "its last drawing before it stays unchanged for %lld ms (its first screen "
        "complete); memory: its resident set size (VmRSS) %lld ms after that first drawing. Every "
        "program runs with its own HOME and no session bus; the pointer rests in the screen's "
        "bottom-right corner, outside the windows.\n",
        static_cast<long long>(quietTime.count()), static_cast<long long>(restTime.count()));
    parkPointer(display);
    // One start of each first, so that all read their libraries and shaders from the caches.
    for (const Program& program : programs)
        startOnce(display, program);
    for (int run = 1; run <= runs; ++run) {
        for (Program& program : programs) {
            const auto start = startOnce(display, program);
            if (!start) {
                std::fprintf(stderr, "%s: run %d never showed a drawn window\n", program.label,
                             run);
                return 1;
            }
            program.starts.push_back(*start);
            std::printf("run %d  %-24s window %6.1f ms  first drawing %6.1f ms  complete %6.1f "
                        "ms  at rest %6.1f MB\n",
                        run, program.label, start->viewableMs, start->drawnMs, start->settledMs,
                        start->restMegabytes);
        }
    }
    XCloseDisplay(display);

    std::printf("medians of %d runs\n", runs);
    for (const Program& program : programs)
        std::printf("  %-24s window %6.1f ms  first drawing %6.1f ms  complete %6.1f ms  at rest "
                    "%6.1f MB\n",
                    program.label, medianOf(program, &Start::viewableMs),
                    medianOf(program, &Start::drawnMs), medianOf(program, &Start::settledMs),
                    medianOf(program, &Start::restMegabytes));
    const Program& ref = programs[0];
    const double refDrawn = medianOf(ref, &Start::drawnMs);
    const double refMemory = medianOf(ref, &Start::restMegabytes);
    const double refComplete = medianOf(ref, &Start::settledMs);
    std::printf("RESULT runs=%d reference_ms=%.1f empty_store_ms=%.1f stored_account_ms=%.1f "
                "empty_store_ratio=%.2f stored_account_ratio=%.2f reference_mb=%.1f "
                "home_mb=%.1f home_memory_ratio=%.2f empty_store_complete_ratio=%.2f "
                "stored_account_complete_ratio=%.2f\n",
                runs, refDrawn, medianOf(programs[1], &Start::drawnMs),
                medianOf(programs[2], &Start::drawnMs),
                medianOf(programs[1], &Start::drawnMs) / refDrawn,
                medianOf(programs[2], &Start::drawnMs) / refDrawn, refMemory,
                medianOf(programs[2], &Start::restMegabytes),
                medianOf(programs[2], &Start::restMegabytes) / refMemory,
                medianOf(programs[1], &Start::settledMs) / refComplete,
                medianOf(programs[2], &Start::settledMs) / refComplete);
    return 0;
}
