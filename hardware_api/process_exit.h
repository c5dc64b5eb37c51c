#pragma once

// Internal: whether the process has begun to exit (Linux). exit() runs the
// exit handlers and then the ELF destructors while other threads still run,
// so an ELF destructor must tell an exit from a dlclose.

namespace nimra::units {

// Registers, once per load of the library, an exit handler that notes the exit;
// it is tied to the library's image, so an unload takes it away.
// Called when the library first keeps state, which is after the program's start:
// its handler then runs before the ELF destructors at exit (handlers run in
// reverse order, and the loader's own, which runs the destructors, is
// registered at start), while at dlclose the destructor runs first.
void WatchProcessExit() noexcept;

// True once the handler ran. Always false on Windows, where the frame learns
// of process termination from DllMain.
bool ProcessExiting() noexcept;

}  // namespace nimra::units
