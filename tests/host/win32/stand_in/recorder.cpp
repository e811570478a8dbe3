/*
 * Collects events as lines in one string shared by the process, and copies them to a log file when
 * the environment names one. Record formats its arguments and hands the text to Append, which
 * takes the lock; the exported C function goes to Append directly. Tests read the string back and
 * can empty it between cases, which leaves the log file as it is.
 */
#include "recorder.h"

#include "stand_in.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <windows.h>

namespace kevora::stand_in {
namespace {

struct Recording {
    std::mutex mutex;
    std::string text;
    HANDLE file = INVALID_HANDLE_VALUE;
    bool fileOpened = false;
};

Recording& TheRecording() {
    static Recording recording;
    return recording;
}

void Append(const std::string& event) {
    Recording& recording = TheRecording();
    const std::lock_guard lock(recording.mutex);
    recording.text += event;
    recording.text += '\n';
    // The flag is set before the attempt, so the variable is read once, at the first event, and a
    // failed open is not retried.
    if (!recording.fileOpened) {
        recording.fileOpened = true;
        const std::string path = Setting("KEVORA_STAND_IN_LOG");
        if (!path.empty()) {
            recording.file = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        }
    }
    if (recording.file != INVALID_HANDLE_VALUE) {
        // Written at once, so the file is complete whatever way the program ends.
        const std::string line = event + '\n';
        DWORD written = 0;
        WriteFile(recording.file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }
}

} // namespace

void Record(const char* format, ...) {
    char buffer[1024];
    va_list arguments;
    va_start(arguments, format);
    // vsnprintf cuts an event at 1023 bytes to leave room for the terminator.
    std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    va_end(arguments);
    Append(buffer);
}

std::string Setting(const char* name) {
    char value[512];
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof(value));
    // For a value that does not fit, the call returns the size it needs, so 512 or more counts as
    // unset.
    if (length == 0 || length >= sizeof(value)) {
        return {};
    }
    return std::string(value, length);
}

int IntegerSetting(const char* name, int fallback) {
    const std::string value = Setting(name);
    return value.empty() ? fallback : std::atoi(value.c_str());
}

std::string Narrow(const wchar_t* text) {
    if (text == nullptr) {
        return "(null)";
    }
    // With -1 the size includes the terminator: "ab" gives 3, and the resize below drops it to 2.
    // A failed conversion gives 0 and ends as an empty string.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), size, nullptr, nullptr);
    narrow.resize(narrow.size() - 1);
    return narrow;
}

std::string Hex(const std::string& text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char byte : text) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0f];
    }
    return hex;
}

} // namespace kevora::stand_in

extern "C" {

void kev_stand_in_record(const char* event) {
    kevora::stand_in::Append(event);
}

const char* kev_stand_in_recording(void) {
    // Points into the live string, so a caller copies it before the next event or forget.
    return kevora::stand_in::TheRecording().text.c_str();
}

void kev_stand_in_forget(void) {
    auto& recording = kevora::stand_in::TheRecording();
    const std::lock_guard lock(recording.mutex);
    recording.text.clear();
}
}
