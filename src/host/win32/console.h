#pragma once

namespace kevora {

/// Joins the console of the parent process; without one, opens a new console only when a
/// debugger is attached, so a normal start never flashes a console window.
void AttachOrCreateConsole() noexcept;

/// Creates a console for the process and connects the standard output and error streams to it.
void CreateConsoleForDebugging() noexcept;

} // namespace kevora
