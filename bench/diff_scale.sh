#!/bin/sh
# --diff at scale: wall time and peak resident size of `nimra-smbios --diff`
# on synthetic tables of several sizes (the largest fixture's structures over
# and over, each given its own handle modulo FEFFh), against two copies:
#   edit      one string character changed in the middle of the table
#   renumber  every structure's handle moved up by one (references left as
#             they are, so most structures show changed fields)
# Both should grow linearly with the table, in time and in memory.
#
#   bench/diff_scale.sh [TOOL] [MIB ...]    (defaults: build/native's tool; 1 4 16)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
tool=${1:-"$root/build/native/tools/nimra-smbios/nimra-smbios"}
[ $# -gt 0 ] && shift
sizes=${*:-1 4 16}
fixtures=${NIMRA_FIXTURES_DIR:-/work/shared/fixtures}/tables
work=$(mktemp -d /tmp/nimra-diff-scale-XXXXXX)
trap 'rm -rf "$work"' EXIT INT TERM

for mib in $sizes; do
  python3 - "$fixtures/vmware-vm-128cpu.rsmb" "$work" "$mib" <<'PY'
import struct, sys
source, work, mib = sys.argv[1], sys.argv[2], int(sys.argv[3])
table = open(source, "rb").read()[8:]
pieces, at = [], 0
while at + 4 <= len(table):
    end = table.index(b"\0\0", at + table[at + 1]) + 2
    if table[at] != 127:
        pieces.append(table[at:end])
    at = end

def build(handle_of):
    out, i = bytearray(), 0
    while len(out) < mib << 20:
        p = bytearray(pieces[i % len(pieces)])
        p[2:4] = struct.pack("<H", handle_of(i))
        out += p
        i += 1
    return out + bytes([127, 4]) + struct.pack("<H", 0xFEFF) + b"\0\0"

def save(name, out):
    with open(f"{work}/{name}-{mib}.rsmb", "wb") as f:
        f.write(bytes([0, 3, 0, 0]) + struct.pack("<I", len(out)) + out)

old = build(lambda i: i % 0xFEFF)
save("old", old)
edit = bytearray(old)
middle = edit.index(b"VMware", len(edit) // 2)
edit[middle] = ord("Q")
save("edit", edit)
save("renumber", build(lambda i: (i + 1) % 0xFEFF))
PY
done

echo "tool: $tool"
printf '%-10s' "copy"
for mib in $sizes; do printf '%24s' "$mib MiB"; done
echo
for copy in edit renumber; do
  printf '%-10s' "$copy"
  for mib in $sizes; do
    /usr/bin/time -f '%e %M %x' -o "$work/time" "$tool" --diff "$work/old-$mib.rsmb" "$work/$copy-$mib.rsmb" \
      >/dev/null 2>&1 || true
    set -- $(tail -1 "$work/time")
    printf '%24s' "$1 s $(( $2 / 1024 )) MiB ($3)"
  done
  echo
done
echo "(wall time, peak resident size, exit status in brackets)"
