#pragma once

#include <cstdint>
#include <windows.h>

namespace kevora::stand_in {

/// Starts the scenario named by KEVORA_STAND_IN_SCENARIO ("close" when unset) on the host's
/// window that holds `view`; its steps run one by one from the message loop.
void StartScenario(HWND view);

/// Runs the scenario's own messages that reach the view; true when `message` was one.
bool HandleScenarioMessage(HWND view, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);

/// Whether the engine currently reports `message` as handled, and with what result.
bool IsClaimed(uint32_t message, intptr_t& result);

} // namespace kevora::stand_in
