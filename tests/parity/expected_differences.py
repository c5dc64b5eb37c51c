# Differences from dmidecode 3.4 that the parity check (parity.py) accepts.
#
# PENDING_TYPES: structure types whose description has not landed yet. Every
# line of such a structure may differ. When a type's description lands and its
# lines match on every fixture, parity.py fails until the type is removed here,
# so the list only shrinks.
PENDING_TYPES = (set(range(0, 31)) | {32, 33, 34, 35, 36, 38, 39, 40, 41, 43, 45, 126, 127}
                 # OEM types dmidecode decodes for their vendors
                 | {131, 140, 194, 209, 219})

# NEWER_REFERENCE: lines where the current SMBIOS reference (3.8) knows a code
# that dmidecode 3.4 prints differently: (type, oracle line, our line, reason).
# These are the only differences meant to stay.
NEWER_REFERENCE = [
]
