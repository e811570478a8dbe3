#pragma once

// Plain Win32, no Qt: the Windows host's tests build it too.

#include <mutex>
#include <windows.h>

namespace kevora {

/// The process's request to keep the display on, held by every active KeepAwake. Windows keeps
/// an execution state that each call replaces whole, so the holders are counted: the state is
/// set when the first one comes and cleared when the last one goes, and with two players the
/// first to stop does not let the display sleep while the other still plays. The state belongs
/// to the calling thread: hold and release on one thread.
class DisplayAwakeRequest {
public:
    static void acquire() {
        const std::lock_guard lock(mutex());
        if (holders()++ == 0)
            SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED);
    }

    /// A release without an acquire does nothing.
    static void release() {
        const std::lock_guard lock(mutex());
        if (holders() > 0 && --holders() == 0)
            SetThreadExecutionState(ES_CONTINUOUS);
    }

private:
    static std::mutex& mutex() {
        static std::mutex guard;
        return guard;
    }
    static int& holders() {
        static int count = 0;
        return count;
    }
};

} // namespace kevora
