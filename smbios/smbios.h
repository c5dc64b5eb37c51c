#pragma once

// The SMBIOS reader: raw block and structure walk, records, information classes,
// the reader object TSMBios, helpers, constant tables and errors.

#include "smbios/errors.h"
#include "smbios/information.h"
#include "smbios/reader.h"
#include "smbios/types.h"
