// Keeping the display awake on Windows as the media library's KeepAwake does it, under Wine with
// the stand-in engine recording the execution state the program sets: two players hold the
// request, and the first to stop must not let the display sleep.
#include "media/system/keep_awake_win32.h"
#include "stand_in.h"

#include <cstdio>
#include <string>

using kevora::DisplayAwakeRequest;

namespace {

int checks = 0;
int failures = 0;

void Check(bool ok, const char* what) {
    ++checks;
    if (!ok) {
        ++failures;
        std::printf("FAIL: %s\n--- recorded:\n%s", what, kev_stand_in_recording());
    }
}

constexpr const char* kAwake = "SetThreadExecutionState continuous=1 display=1 system=1\n";
constexpr const char* kAsleep = "SetThreadExecutionState continuous=1 display=0 system=0\n";

std::string Recording() {
    return kev_stand_in_recording();
}

} // namespace

int wmain() {
    kev_stand_in_forget();
    DisplayAwakeRequest::acquire(); // the first player starts
    Check(Recording() == kAwake, "the first player keeps the display awake");
    DisplayAwakeRequest::acquire(); // a second one starts
    DisplayAwakeRequest::release(); // the first one stops
    Check(Recording() == kAwake, "the display stays awake while the second player plays");
    DisplayAwakeRequest::release(); // the second one stops
    Check(Recording() == std::string(kAwake) + kAsleep, "the last player lets the display sleep");
    DisplayAwakeRequest::release(); // one release too many
    Check(Recording() == std::string(kAwake) + kAsleep, "a release too many changes nothing");

    kev_stand_in_forget();
    DisplayAwakeRequest::acquire(); // playing again
    Check(Recording() == kAwake, "a new player keeps the display awake again");
    DisplayAwakeRequest::release();

    std::printf("keep_awake: %d of %d checks passed\n", checks - failures, checks);
    return failures == 0 ? 0 : 1;
}
