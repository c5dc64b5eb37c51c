#pragma once

// The SMBIOS reader: raw block and structure walk, records, information classes,
// the reader object TSMBios, dump-form recognition, helpers, constant tables and
// errors, and which fields a structure holds (base/record_fields.h).

#include "base/record_fields.h"
#include "smbios/dump_recognition.h"
#include "smbios/errors.h"
#include "smbios/information.h"
#include "smbios/reader.h"
#include "smbios/types.h"
