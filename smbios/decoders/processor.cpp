// Decoders: filled in by their own change.

#include "smbios/information.h"
