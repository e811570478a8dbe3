// Windows under Wine answers some calls the host makes without doing anything visible (the dark
// title bar, a debugger check): the probes record what the host asked for. They replace entries
// of the program's import address table, which the loader has filled before any DLL starts.
#include "system_call_probe.h"

#include "recorder.h"

#include <cstring>
#include <dwmapi.h>
#include <objbase.h>
#include <windows.h>

namespace kevora::stand_in {
namespace {

// Walks the import table of the running program's own image, finds the slot for `name` from
// `library`, saves its address in `original` and puts `replacement` there. Calls made by other
// modules, or through GetProcAddress, do not use that table and stay unrecorded. When the import
// is not found, nothing is changed or reported. `Function` is deduced from both arguments, so a
// probe whose signature differs from the real function's does not compile.
template <typename Function>
void ReplaceImport(const char* library, const char* name, Function replacement,
                   Function& original) {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // An image without imports has address 0 here; the walk below would then read the DOS header
    // at `base` as descriptors.
    if (imports.VirtualAddress == 0) {
        return;
    }
    // The descriptor array has no count: an entry whose Name is 0 ends it. The walk goes on after
    // a match, so a library listed in two descriptors is handled in both.
    for (auto* descriptor =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         descriptor->Name != 0; ++descriptor) {
        // DLL names differ in case between import libraries ("USER32.dll" must match
        // "user32.dll"), while the function names compared further down are case-sensitive.
        if (_stricmp(reinterpret_cast<const char*>(base + descriptor->Name), library) != 0) {
            continue;
        }
        // The loader overwrites the FirstThunk table with addresses, and the names remain readable
        // through OriginalFirstThunk. That is why names and addresses are read from two tables.
        const DWORD namesOffset = descriptor->OriginalFirstThunk != 0
                                      ? descriptor->OriginalFirstThunk
                                      : descriptor->FirstThunk;
        auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + namesOffset);
        auto* addresses = reinterpret_cast<IMAGE_THUNK_DATA*>(base + descriptor->FirstThunk);
        // Entry i of one table names the function whose address is entry i of the other, so both
        // pointers must advance together, also past skipped entries. A zero entry ends the list.
        for (; names->u1.AddressOfData != 0; ++names, ++addresses) {
            // An import by ordinal carries a number in place of the offset of a name; following it
            // as an offset would read unrelated memory.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
                continue;
            }
            const auto* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), name) != 0) {
                continue;
            }
            DWORD protection = 0;
            // Import slots usually lie in read-only memory once the program is loaded, so a write
            // without this would fault. The earlier protection is put back after the write.
            VirtualProtect(&addresses->u1.Function, sizeof(addresses->u1.Function), PAGE_READWRITE,
                           &protection);
            // Saved before the slot is overwritten: the probes call the system through `original`,
            // and reading it afterwards would give the probe itself, which would then call itself
            // without end.
            original = reinterpret_cast<Function>(addresses->u1.Function);
            addresses->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&addresses->u1.Function, sizeof(addresses->u1.Function), protection,
                           &protection);
        }
    }
}

// What the probes call to reach the system. Each starts as the address this module links to, so it
// can be called even if ReplaceImport finds no matching import and leaves it alone.
decltype(&CreateWindowExW) realCreateWindowExW = &CreateWindowExW;
decltype(&ShowWindow) realShowWindow = &ShowWindow;
decltype(&RegisterClassW) realRegisterClassW = &RegisterClassW;
decltype(&UnregisterClassW) realUnregisterClassW = &UnregisterClassW;
decltype(&PostQuitMessage) realPostQuitMessage = &PostQuitMessage;
decltype(&DwmSetWindowAttribute) realDwmSetWindowAttribute = &DwmSetWindowAttribute;
decltype(&AttachConsole) realAttachConsole = &AttachConsole;
decltype(&AllocConsole) realAllocConsole = &AllocConsole;
decltype(&IsDebuggerPresent) realIsDebuggerPresent = &IsDebuggerPresent;
decltype(&CoInitializeEx) realCoInitializeEx = &CoInitializeEx;
decltype(&CoUninitialize) realCoUninitialize = &CoUninitialize;
decltype(&SetThreadExecutionState) realSetThreadExecutionState = &SetThreadExecutionState;

HWND WINAPI ProbeCreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style,
                                 int x, int y, int width, int height, HWND parent, HMENU menu,
                                 HINSTANCE instance, LPVOID parameter) {
    // A window class may be given as an atom, a small integer passed in the pointer's place; it
    // must not be read as a string.
    const std::string name = IS_INTRESOURCE(className) ? "(atom)" : Narrow(className);
    // Handles and pointers are written as 0 or 1, since their values differ from run to run and no
    // test could compare them.
    Record("CreateWindowExW class=%s title=%s exstyle=0x%lx style=0x%08lx x=%d y=%d width=%d "
           "height=%d parent=%d menu=%d own_module=%d parameter=%d",
           name.c_str(), Narrow(title).c_str(), exStyle, style, x, y, width, height,
           parent != nullptr, menu != nullptr, instance == GetModuleHandleW(nullptr),
           parameter != nullptr);
    // Checked after the record, so the log shows what the host asked for even when the window is
    // refused.
    if (Setting("KEVORA_PROBE_FAIL_CREATE_WINDOW") == "1") {
        return nullptr;
    }
    return realCreateWindowExW(exStyle, className, title, style, x, y, width, height, parent, menu,
                               instance, parameter);
}

BOOL WINAPI ProbeShowWindow(HWND window, int command) {
    // Recorded first because ShowWindow sends messages to the window procedure before it returns;
    // anything recorded while handling them follows this line.
    Record("ShowWindow command=%d", command);
    return realShowWindow(window, command);
}

ATOM WINAPI ProbeRegisterClassW(const WNDCLASSW* windowClass) {
    // Unlike in the window probes above, the real call comes first, because the record includes
    // whether it succeeded.
    const ATOM atom = realRegisterClassW(windowClass);
    // `cursor` is 1 just for the system's arrow: LoadCursorW hands out the same shared handle for
    // it each time, so handles can be compared.
    Record("RegisterClassW class=%s style=0x%x extra=%d/%d own_module=%d icon=%d cursor=%d "
           "background=%d menu=%d ok=%d",
           Narrow(windowClass->lpszClassName).c_str(), windowClass->style, windowClass->cbClsExtra,
           windowClass->cbWndExtra, windowClass->hInstance == GetModuleHandleW(nullptr),
           windowClass->hIcon != nullptr, windowClass->hCursor == LoadCursorW(nullptr, IDC_ARROW),
           windowClass->hbrBackground != nullptr, windowClass->lpszMenuName != nullptr, atom != 0);
    return atom;
}

BOOL WINAPI ProbeUnregisterClassW(LPCWSTR className, HINSTANCE instance) {
    const BOOL done = realUnregisterClassW(className, instance);
    Record("UnregisterClassW class=%s ok=%d", Narrow(className).c_str(), done != FALSE);
    return done;
}

void WINAPI ProbePostQuitMessage(int exitCode) {
    Record("PostQuitMessage code=%d", exitCode);
    realPostQuitMessage(exitCode);
}

HRESULT WINAPI ProbeDwmSetWindowAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size) {
    // The value is read as a BOOL when the size says it is one: switching an attribute on with
    // size 4 logs value=1. For other sizes nothing is read through the pointer and -1 is logged.
    const long number = size == sizeof(BOOL) ? *static_cast<const BOOL*>(value) : -1;
    Record("DwmSetWindowAttribute window=%p attribute=%lu value=%ld size=%lu",
           static_cast<void*>(window), attribute, number, size);
    return realDwmSetWindowAttribute(window, attribute, value, size);
}

BOOL WINAPI ProbeAttachConsole(DWORD process) {
    const std::string forced = Setting("KEVORA_PROBE_ATTACH_CONSOLE");
    // With "ok" the system is not asked at all: the host is told it has its parent's console
    // although none was attached. Other values leave the answer to the system.
    const BOOL attached = forced == "ok" ? TRUE : realAttachConsole(process);
    Record("AttachConsole parent=%d ok=%d", process == ATTACH_PARENT_PROCESS, attached != FALSE);
    return attached;
}

BOOL WINAPI ProbeAllocConsole() {
    // Windows refuses a second console to a process that has one, which shows up here as ok=0.
    const BOOL made = realAllocConsole();
    Record("AllocConsole ok=%d", made != FALSE);
    return made;
}

BOOL WINAPI ProbeIsDebuggerPresent() {
    // The setting can pretend that a debugger is there but cannot hide a real one: any value other
    // than "1" passes on the system's answer.
    const BOOL present = Setting("KEVORA_PROBE_DEBUGGER") == "1" ? TRUE : realIsDebuggerPresent();
    Record("IsDebuggerPresent present=%d", present != FALSE);
    return present;
}

HRESULT WINAPI ProbeCoInitializeEx(LPVOID reserved, DWORD model) {
    // The model is compared as a whole, not bit by bit: COINIT_APARTMENTTHREADED (2) joined with
    // COINIT_DISABLE_OLE1DDE (4) gives 6 and logs apartment_threaded=0.
    Record("CoInitializeEx reserved=%d apartment_threaded=%d", reserved != nullptr,
           model == COINIT_APARTMENTTHREADED);
    return realCoInitializeEx(reserved, model);
}

void WINAPI ProbeCoUninitialize() {
    Record("CoUninitialize");
    realCoUninitialize();
}

EXECUTION_STATE WINAPI ProbeSetThreadExecutionState(EXECUTION_STATE flags) {
    // The flags are logged one by one. ES_CONTINUOUS alone, which takes back earlier requests,
    // reads "continuous=1 display=0 system=0".
    Record("SetThreadExecutionState continuous=%d display=%d system=%d",
           (flags & ES_CONTINUOUS) != 0, (flags & ES_DISPLAY_REQUIRED) != 0,
           (flags & ES_SYSTEM_REQUIRED) != 0);
    return realSetThreadExecutionState(flags);
}

} // namespace

// Call this once, before the host makes the calls to be watched. A second run would find the
// probes in the slots and save them as the real functions, so each probe would call itself
// forever. The library named here must be the one the program's import table lists for the
// function.
void InstallSystemCallProbes() {
    ReplaceImport("user32.dll", "CreateWindowExW", &ProbeCreateWindowExW, realCreateWindowExW);
    ReplaceImport("user32.dll", "ShowWindow", &ProbeShowWindow, realShowWindow);
    ReplaceImport("user32.dll", "RegisterClassW", &ProbeRegisterClassW, realRegisterClassW);
    ReplaceImport("user32.dll", "UnregisterClassW", &ProbeUnregisterClassW, realUnregisterClassW);
    ReplaceImport("user32.dll", "PostQuitMessage", &ProbePostQuitMessage, realPostQuitMessage);
    ReplaceImport("dwmapi.dll", "DwmSetWindowAttribute", &ProbeDwmSetWindowAttribute,
                  realDwmSetWindowAttribute);
    ReplaceImport("kernel32.dll", "AttachConsole", &ProbeAttachConsole, realAttachConsole);
    ReplaceImport("kernel32.dll", "AllocConsole", &ProbeAllocConsole, realAllocConsole);
    ReplaceImport("kernel32.dll", "IsDebuggerPresent", &ProbeIsDebuggerPresent,
                  realIsDebuggerPresent);
    ReplaceImport("ole32.dll", "CoInitializeEx", &ProbeCoInitializeEx, realCoInitializeEx);
    ReplaceImport("ole32.dll", "CoUninitialize", &ProbeCoUninitialize, realCoUninitialize);
    ReplaceImport("kernel32.dll", "SetThreadExecutionState", &ProbeSetThreadExecutionState,
                  realSetThreadExecutionState);
}

} // namespace kevora::stand_in
