#pragma once

// Internal: what the library frame (load and unload) needs from the units.

namespace nimra::units {

// Releases LastHash, the kept text of get_str_hash and the kept error text.
void ReleaseFingerprintState();

// Current counters (0 at load; -1 after the load-time initialisation).
int HardwareutilsCounter();
int MakehashCounter();
int UsmbiosCounter();

}  // namespace nimra::units
