#pragma once

// Internal: what the library frame (load and unload) needs from the units.

namespace nimra::units {

// Releases every kept fingerprint buffer and clears LastHash and the kept text
// (the unload does this once), and says so; in an exiting process it leaves
// them to the system and returns false (process_exit.h).
bool ReleaseFingerprintState();

// Current counters (0 at load; -1 after the load-time initialisation).
int HardwareutilsCounter();
int MakehashCounter();
int UsmbiosCounter();

}  // namespace nimra::units
