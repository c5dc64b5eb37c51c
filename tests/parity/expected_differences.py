# Differences from dmidecode 3.4 that the parity check (parity.py) accepts.
#
# PENDING_TYPES: structure types whose description has not landed (or not
# completed) yet. Every line of such a structure may differ. When a type's
# lines match on every fixture, parity.py fails until the type is removed
# here, so the list only shrinks.
PENDING_TYPES = set()

# Newer-standard differences: where the current SMBIOS standard (3.8) knows
# what dmidecode 3.4 does not. These are the only differences meant to stay.
#
# NEWER_STANDARD_TYPES: whole structure types dmidecode 3.4 shows as
# "Unknown Type" with their bytes, described here as the SMBIOS standard defines them.
NEWER_STANDARD_TYPES = {
    44: "Processor Additional Information (SMBIOS 3.3): dmidecode 3.4 shows it as Unknown Type",
}
# NEWER_STANDARD: single lines, (type, oracle line, our line, reason).
NEWER_STANDARD = [
]
