#pragma once

namespace kevora::stand_in {

/// Routes the program's imports of the system calls the tests watch through recording probes,
/// some of which can be told to answer differently (see the KEVORA_PROBE_* settings).
void InstallSystemCallProbes();

} // namespace kevora::stand_in
