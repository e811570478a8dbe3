// Tests of the host window and its helpers that need direct access to window objects, run under
// Wine against the stand-in engine, which also records the probed system calls.
#include "command_line.h"
#include "stand_in.h"
#include "win32_window.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include <windows.h>

using kevora::Win32Window;

namespace {

// These two counts feed the closing summary and the exit code.
int passed = 0;
int failed = 0;

// A failed check does not stop the test, so code after it must cope with the failed state itself.
// Passing checks print nothing.
void Check(bool ok, const std::string& what, int line) {
    if (ok) {
        ++passed;
        return;
    }
    ++failed;
    std::printf("FAIL (line %d): %s\n", line, what.c_str());
    // Flushed at once so that the message survives if a later step crashes the program.
    std::fflush(stdout);
}

// Macros, because the condition's text and the caller's line number are only available where the
// check is written.
#define CHECK(condition) Check((condition), #condition, __LINE__)
// For conditions whose own text would say too little, such as those in a loop over cases.
#define CHECK_THAT(condition, what) Check((condition), (what), __LINE__)

// Looked up by name in HostClassRegistered, so it has to match the class that Win32Window
// registers.
constexpr const wchar_t* kHostWindowClass = L"KevoraHostWindow";
constexpr const wchar_t* kPersonalizeKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

std::string Recording() {
    return kev_stand_in_recording();
}

// Counts recorded lines that begin with the prefix, not every occurrence. In "DwmX\nlog
// DwmX\nDwmX" the prefix "DwmX" is found at 0, 9 and 14, but the hit at 9 follows a blank, so the
// result is 2.
int CountEvents(const std::string& prefix) {
    const std::string recording = Recording();
    int count = 0;
    std::size_t at = 0;
    while ((at = recording.find(prefix, at)) != std::string::npos) {
        if (at == 0 || recording[at - 1] == '\n') {
            ++count;
        }
        // Moves past the hit, otherwise find would return the same position forever.
        at += prefix.size();
    }
    return count;
}

bool HostClassRegistered() {
    WNDCLASSW windowClass{};
    return GetClassInfoW(GetModuleHandleW(nullptr), kHostWindowClass, &windowClass) != FALSE;
}

bool Open(Win32Window& window) {
    return window.OpenWindow(L"test", {10, 10}, {320, 240});
}

void TestToUtf8() {
    struct Case {
        const char* name;
        std::wstring input;
        // A wstring cannot stand for a null pointer, so this flag makes the loop pass nullptr
        // instead of the input.
        bool null;
        std::string expected;
    };
    const std::wstring longText(40000, L'a');
    // 32766 letters plus a surrogate pair make 32768 code units. A cut at 32767 keeps the first
    // half of the pair only, which is not valid UTF-16, so the expected result is empty rather
    // than the letters alone.
    std::wstring pairAtLimit(32766, L'a');
    pairAtLimit += L"\xD83D\xDE00";
    // Invalid input gives an empty string as a whole, not a partial conversion: the "x" before the
    // unpaired surrogate is lost too. The non-ASCII case covers sequences of two, three and four
    // bytes.
    const std::vector<Case> cases = {
        {"null", L"", true, ""},
        {"empty", L"", false, ""},
        {"ascii", L"a", false, "a"},
        {"non-ascii", L"\u00e9\u20ac\xD83D\xDE00", false, "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
        {"unpaired high surrogate", L"x\xD800y", false, ""},
        {"unpaired low surrogate", L"\xDC00", false, ""},
        {"cut at 32767 code units", longText, false, std::string(32767, 'a')},
        {"pair split by the cut", pairAtLimit, false, ""},
    };
    for (const Case& testCase : cases) {
        const std::string utf8 = kevora::ToUtf8(testCase.null ? nullptr : testCase.input.c_str());
        CHECK_THAT(utf8 == testCase.expected, std::string("ToUtf8 ") + testCase.name);
    }
}

void TestClassRegisteredOnceForTwoWindows() {
    // Drops calls recorded earlier, since the counts below must cover these two windows only.
    kev_stand_in_forget();
    auto first = std::make_unique<Win32Window>();
    auto second = std::make_unique<Win32Window>();
    // Objects are counted from construction on, before either has a native window.
    CHECK(Win32Window::LiveWindowCount() == 2);
    CHECK(Open(*first));
    CHECK(Open(*second));
    CHECK(CountEvents("RegisterClassW class=KevoraHostWindow style=0x3 extra=0/0 own_module=1 "
                      "icon=0 cursor=1 background=0 menu=0 ok=1") == 1);
    // The short prefix matches a registration with whatever fields, so a second one that differs
    // from the line above is caught too.
    CHECK(CountEvents("RegisterClassW") == 1);
    // The object outlives its native window: the class stays while the object exists.
    SendMessageW(second->WindowHandle(), WM_CLOSE, 0, 0);
    first.reset();
    CHECK(Win32Window::LiveWindowCount() == 1);
    CHECK_THAT(HostClassRegistered(), "class still registered while one window object lives");
    second.reset();
    CHECK(Win32Window::LiveWindowCount() == 0);
    CHECK_THAT(!HostClassRegistered(), "class unregistered once both window objects are gone");

    // A later window registers the class again.
    Win32Window third;
    CHECK(Open(third));
    CHECK(HostClassRegistered());
}

void TestWindowClosed(bool quitWhenClosed) {
    MSG pending{};
    // Empties the thread's queue, so that a quit message left from earlier cannot be mistaken for
    // one posted by this window.
    while (PeekMessageW(&pending, nullptr, 0, 0, PM_REMOVE)) {
    }
    Win32Window window;
    CHECK(Open(window));
    window.SetQuitWhenClosed(quitWhenClosed);
    // Kept separately because the object forgets its handle once the native window is destroyed.
    const HWND handle = window.WindowHandle();
    // SendMessageW returns after the message has been handled, so the results can be checked right
    // away.
    SendMessageW(handle, WM_CLOSE, 0, 0);
    CHECK_THAT(!IsWindow(handle), "WM_CLOSE destroys the window");
    CHECK(window.WindowHandle() == nullptr);
    MSG quit{};
    // The filter takes WM_QUIT alone and removes it, which keeps it out of the tests that follow.
    const bool quitPosted = PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
    CHECK_THAT(quitPosted == quitWhenClosed,
               quitWhenClosed ? "quit posted when closed" : "no quit when not asked to");
    if (quitPosted) {
        CHECK(quit.wParam == 0);
    }
}

// Makes the hook that runs after the native window is created report failure, to reach that path
// of OpenWindow.
class FailingWindow : public Win32Window {
protected:
    bool AfterCreate() noexcept override { return false; }
};

void TestFailedAfterCreate() {
    HWND handle = nullptr;
    {
        FailingWindow window;
        CHECK_THAT(!Open(window), "OpenWindow fails when AfterCreate fails");
        handle = window.WindowHandle();
        CHECK(handle != nullptr);
        CHECK_THAT(!IsWindowVisible(handle), "the window stays hidden");
    }
    CHECK_THAT(!IsWindow(handle), "the native window goes with the object");
}

// One object owns at most one native window: the second open must not leave the first behind.
void TestReopenReplacesNativeWindow() {
    Win32Window window;
    CHECK(Open(window));
    const HWND first = window.WindowHandle();
    CHECK(Open(window));
    CHECK_THAT(!IsWindow(first), "opening again destroys the earlier native window");
    CHECK(IsWindow(window.WindowHandle()));
}

// REG_NONE stands for "no value" here and deletes it; data and size are ignored then. Other types
// are written as given, which lets a test store a value of the wrong type.
void SetThemeValue(DWORD type, const void* data, DWORD size) {
    if (type == REG_NONE) {
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalizeKey, L"AppsUseLightTheme");
        return;
    }
    RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalizeKey, L"AppsUseLightTheme", type, data, size);
}

void SetThemeDword(DWORD value) {
    SetThemeValue(REG_DWORD, &value, sizeof(value));
}

// The registry value says "light" while the window attribute says "dark", so the two are opposite:
// 0 gives 1, and both 1 and 2 give 0. Without a usable DWORD no attribute call may be made at all.
void TestSystemTheme() {
    struct Case {
        const char* name;
        DWORD type;
        DWORD value;
        const char* expected; // null: the title bar is left alone
    };
    const std::array cases = {
        Case{"dark app mode", REG_DWORD, 0, "attribute=20 value=1 size=4"},
        Case{"light app mode", REG_DWORD, 1, "attribute=20 value=0 size=4"},
        Case{"other value means light", REG_DWORD, 2, "attribute=20 value=0 size=4"},
        Case{"value missing", REG_NONE, 0, nullptr},
        Case{"value not a DWORD", REG_SZ, 0, nullptr},
    };
    for (const Case& testCase : cases) {
        if (testCase.type == REG_SZ) {
            // Two wide characters with the terminator take 4 bytes, as many as a DWORD, so a check
            // of the size alone would accept this value. The type has to be looked at.
            const wchar_t text[] = L"0";
            SetThemeValue(REG_SZ, text, sizeof(text));
        } else if (testCase.type == REG_DWORD) {
            SetThemeDword(testCase.value);
        } else {
            SetThemeValue(REG_NONE, nullptr, 0);
        }
        // After the registry is set and before the window opens, so the recording holds just what
        // opening does.
        kev_stand_in_forget();
        Win32Window window;
        CHECK(Open(window));
        const std::string recording = Recording();
        if (testCase.expected == nullptr) {
            CHECK_THAT(CountEvents("DwmSetWindowAttribute") == 0,
                       std::string("theme: ") + testCase.name);
        } else {
            // Exactly one call is allowed, so setting the attribute twice fails even when the
            // final value is right.
            CHECK_THAT(CountEvents("DwmSetWindowAttribute") == 1 &&
                           recording.find(testCase.expected) != std::string::npos,
                       std::string("theme: ") + testCase.name);
        }
    }

    // A change of app mode while running is applied on the colorisation message.
    SetThemeDword(1);
    Win32Window window;
    CHECK(Open(window));
    SetThemeDword(0);
    kev_stand_in_forget();
    SendMessageW(window.WindowHandle(), WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    CHECK_THAT(Recording().find("attribute=20 value=1 size=4") != std::string::npos,
               "theme change applied without a restart");
    // Takes the value out again, so that nothing set here remains for later runs.
    SetThemeValue(REG_NONE, nullptr, 0);
}

std::wstring BesideThisProgram(const wchar_t* name) {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    // Keeps the path up to and including its last separator: "Z:\t\a.exe" has it at index 4 and is
    // cut to 5 characters, "Z:\t\". Without a separator, npos + 1 wraps to 0 and the bare name
    // remains.
    folder.resize(folder.find_last_of(L"\\/") + 1);
    return folder + name;
}

// Returns a copy of the raw bytes, which stays valid after the module is freed. A missing resource
// gives an empty string, so the caller's content checks fail instead of crashing.
std::string ResourceText(HMODULE module, LPCWSTR name, LPCWSTR type) {
    const HRSRC resource = FindResourceW(module, name, type);
    if (resource == nullptr) {
        return {};
    }
    const auto* data = static_cast<const char*>(LockResource(LoadResource(module, resource)));
    return std::string(data, SizeofResource(module, resource));
}

std::wstring VersionString(const std::vector<BYTE>& info, const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    // Strings are looked up in this one language and code page block; text stored under another
    // block counts as missing and comes back empty.
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
    if (!VerQueryValueW(info.data(), path.c_str(), &value, &length) || length == 0) {
        return {};
    }
    return std::wstring(static_cast<const wchar_t*>(value));
}

void TestProgramResources() {
    const std::wstring program = BesideThisProgram(L"kevora.exe");
    // Mapped as data only: the program's resources can be read without running its code.
    const HMODULE module = LoadLibraryExW(
        program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    CHECK(module != nullptr);
    if (module == nullptr) {
        return;
    }

    const std::string group = ResourceText(module, MAKEINTRESOURCEW(101), RT_GROUP_ICON);
    std::set<std::pair<int, int>> images; // (size, bits per pixel)
    // The group starts with a 6-byte header whose last two bytes hold the image count, low byte
    // first.
    if (group.size() >= 6) {
        // The casts to unsigned keep bytes from 0x80 up from turning negative where char is
        // signed.
        const auto count = static_cast<std::size_t>(static_cast<unsigned char>(group[4]) |
                                                    (static_cast<unsigned char>(group[5]) << 8));
        constexpr std::size_t kEntrySize = 14;
        // The second condition keeps reads inside the resource if the count claims more than is
        // there. Ten entries need 6 + 10 * 14 = 146 bytes.
        for (std::size_t index = 0; index < count && 6 + (index + 1) * kEntrySize <= group.size();
             ++index) {
            const char* entry = group.data() + 6 + index * kEntrySize;
            const int width = static_cast<unsigned char>(entry[0]);
            const int bits =
                static_cast<unsigned char>(entry[6]) | (static_cast<unsigned char>(entry[7]) << 8);
            // The width is stored in a single byte, where 0 means 256.
            images.emplace(width == 0 ? 256 : width, bits);
        }
        // Checked apart from the set below, because a set would hide duplicate images.
        CHECK_THAT(count == 10, "icon group 101 holds ten images");
    }
    const std::set<std::pair<int, int>> expectedImages = {{16, 4},  {16, 8},  {16, 32}, {32, 4},
                                                          {32, 8},  {32, 32}, {48, 4},  {48, 8},
                                                          {48, 32}, {256, 32}};
    CHECK_THAT(images == expectedImages, "icon sizes 16, 32, 48 at 4, 8, 32 bits and 256 at 32");

    const std::string manifest = ResourceText(module, MAKEINTRESOURCEW(1), RT_MANIFEST);
    // The manifest is searched as plain text, so quotes and spelling must match exactly; a
    // reformatted manifest can fail here although it means the same.
    for (const char* part : {"level=\"asInvoker\"", "uiAccess=\"false\"", ">PerMonitorV2<",
                             "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}) {
        CHECK_THAT(manifest.find(part) != std::string::npos, std::string("manifest has ") + part);
    }
    FreeLibrary(module);

    DWORD handle = 0;
    // The size is 0 when the program has no version data, which leaves the vector empty and fails
    // the check that follows.
    std::vector<BYTE> info(GetFileVersionInfoSizeW(program.c_str(), &handle));
    CHECK(!info.empty() &&
          GetFileVersionInfoW(program.c_str(), 0, static_cast<DWORD>(info.size()), info.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!info.empty() &&
        VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length)) {
        // Each half packs two 16-bit numbers, the higher one first: 0x00010000 is 1.0 and 1 is
        // 0.1, together 1.0.0.1.
        CHECK_THAT(fixed->dwFileVersionMS == 0x00010000 && fixed->dwFileVersionLS == 1,
                   "file version 1.0.0.1");
        CHECK_THAT(fixed->dwProductVersionMS == 0x00010000 && fixed->dwProductVersionLS == 1,
                   "product version 1.0.0.1");
    }
    // The text form carries the build number after a plus sign, unlike the four-part number
    // checked above.
    CHECK(VersionString(info, L"FileVersion") == L"1.0.0+1");
    CHECK(VersionString(info, L"ProductVersion") == L"1.0.0+1");
    CHECK(VersionString(info, L"FileDescription") == L"kevora");
    CHECK(VersionString(info, L"InternalName") == L"kevora");
    CHECK(VersionString(info, L"ProductName") == L"kevora");
    CHECK(VersionString(info, L"OriginalFilename") == L"kevora.exe");

    // A 64-bit GUI program: no console window of its own.
    const HANDLE file = CreateFileW(program.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    // Zero-filled, so if the file cannot be read e_lfanew is 0 and the header checks fail on zeros
    // instead of reading outside the buffer.
    std::vector<char> headers(4096);
    DWORD read = 0;
    ReadFile(file, headers.data(), static_cast<DWORD>(headers.size()), &read, nullptr);
    CloseHandle(file);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(headers.data());
    // The old DOS header at the start of the file gives the offset of the real headers.
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(headers.data() + dos->e_lfanew);
    CHECK(nt->FileHeader.Machine == IMAGE_FILE_MACHINE_AMD64);
    CHECK(nt->OptionalHeader.Subsystem == IMAGE_SUBSYSTEM_WINDOWS_GUI);
}

} // namespace

// The tests run one after another on this thread and share its message queue, the recording and
// the window class, so each has to leave no window object behind. The exit code is 1 as soon as
// one check has failed.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    TestToUtf8();
    TestClassRegisteredOnceForTwoWindows();
    TestWindowClosed(false);
    TestWindowClosed(true);
    TestFailedAfterCreate();
    TestReopenReplacesNativeWindow();
    TestSystemTheme();
    TestProgramResources();
    std::printf("%d passed, %d failed\n", passed, failed);
    std::fflush(stdout);
    return failed == 0 ? 0 : 1;
}
