// What the stand-in engine offers the tests beyond the engine's C API: the recording of every
// call it saw, from the engine API and from the probed system calls of the program.
#pragma once

#if defined(KEVORA_ENGINE_BUILD)
#define KEV_STAND_IN_EXPORT __declspec(dllexport)
#else
#define KEV_STAND_IN_EXPORT __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

/// Appends one event (one line, no line end) to the recording and to the log file named by the
/// environment variable KEVORA_STAND_IN_LOG, if set.
KEV_STAND_IN_EXPORT void kev_stand_in_record(const char* event);
/// Everything recorded since the start or the last forget, one event per line.
KEV_STAND_IN_EXPORT const char* kev_stand_in_recording(void);
KEV_STAND_IN_EXPORT void kev_stand_in_forget(void);

#ifdef __cplusplus
}
#endif
