#pragma once

// The reader's errors, one class per kind under ESMBiosError. They live in the
// base layer; this is their public name.

#include "base/errors.h"
