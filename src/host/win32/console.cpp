#include "console.h"

#include "kevora/engine.h"

#include <cstdio>
#include <io.h>
#include <iostream>
#include <windows.h>

namespace kevora {

void AttachOrCreateConsole() noexcept {
    // After a successful attach the standard streams are left as the parent handed them over,
    // so output redirected by the parent stays redirected.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) {
        CreateConsoleForDebugging();
    }
}

void CreateConsoleForDebugging() noexcept {
    if (!AllocConsole()) {
        return;
    }
    if (std::freopen("CONOUT$", "w", stdout) == nullptr) {
        _dup2(_fileno(stdout), 1);
    }
    if (std::freopen("CONOUT$", "w", stderr) == nullptr) {
        _dup2(_fileno(stdout), 2);
    }
    std::ios::sync_with_stdio(true);
    kev_resync_output_streams();
}

} // namespace kevora
