# Differences from dmidecode 3.4 that the parity check (parity.py) accepts.
#
# PENDING_TYPES: structure types whose description has not landed (or not
# completed) yet. Every line of such a structure may differ. When a type's
# lines match on every fixture, parity.py fails until the type is removed
# here, so the list only shrinks.
PENDING_TYPES = set()

# Newer-reference differences: where the current SMBIOS reference (3.8) knows
# what dmidecode 3.4 does not. These are the only differences meant to stay.
#
# NEWER_REFERENCE_TYPES: whole structure types dmidecode 3.4 shows as
# "Unknown Type" with their bytes, described here as the reference defines them.
NEWER_REFERENCE_TYPES = {
    44: "Processor Additional Information (SMBIOS 3.3): dmidecode 3.4 shows it as Unknown Type",
}
# NEWER_REFERENCE: single lines, (type, oracle line, our line, reason).
NEWER_REFERENCE = [
]
