#pragma once

// The reader's plain data: block descriptor, structure header and types, the
// byte-packed records, the cache enumerations, free helpers and constant tables.
// They live in the base layer; this is their public name.

#include "base/types.h"
