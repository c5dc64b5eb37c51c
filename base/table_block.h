#pragma once

// How a structure table is held in memory: its bytes followed by a zeroed guard
// tail, so that a read through a record of a structure the table's end cuts off,
// or a string-set scan that starts past the end, stays in owned memory and sees
// zeros. Every source allocates its block here.

#include <cstdint>
#include <memory>

namespace usmbios::detail {

// Longer than any record (42 bytes) plus the largest header Length (255).
inline constexpr uint32_t kBlockGuardBytes = 320;

// The most bytes taken from an input of unknown size (a pipe, a FIFO, standard
// input, a device such as /dev/zero), where no file size bounds a read: 64 MiB,
// far beyond any firmware's table. A regular file is bounded by its size.
inline constexpr uint64_t kUnsizedInputLimit = uint64_t(64) << 20;

// A zeroed block of Length bytes plus the guard tail. Throws std::bad_alloc.
std::unique_ptr<uint8_t[]> AllocateBlock(uint32_t Length);

}  // namespace usmbios::detail
