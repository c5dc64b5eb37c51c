#pragma once

// Visibility of the reader's public classes, functions and tables (base layer).

#include "base/export.h"
