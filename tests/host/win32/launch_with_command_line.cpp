// Starts a program with the given arguments, where \uXXXX stands for one UTF-16 code unit (so
// that an unpaired surrogate can be passed), and asks for a minimised window, which the program
// must ignore. Returns the program's exit code.
#include <cstdio>
#include <cwchar>
#include <string>
#include <windows.h>

namespace {

std::wstring Unescape(const wchar_t* text) {
    std::wstring unescaped;
    for (const wchar_t* at = text; *at != L'\0'; ++at) {
        if (at[0] == L'\\' && at[1] == L'u' && std::wcslen(at) >= 6) {
            unescaped +=
                static_cast<wchar_t>(std::wcstoul(std::wstring(at + 2, 4).c_str(), nullptr, 16));
            at += 5;
        } else {
            unescaped += *at;
        }
    }
    return unescaped;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fputs("usage: launch_with_command_line <program> [argument...]\n", stderr);
        return 2;
    }
    std::wstring commandLine = L"\"" + std::wstring(argv[1]) + L"\"";
    for (int index = 2; index < argc; ++index) {
        commandLine += L" \"" + Unescape(argv[index]) + L"\"";
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWMINNOACTIVE;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(argv[1], commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "cannot start the program (error %lu)\n", GetLastError());
        return 2;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 2;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(exitCode);
}
