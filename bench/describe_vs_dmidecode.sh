#!/bin/sh
# The tool's full decode against dmidecode's, whole process, side by side
# (farm-bench): the 620-structure fixture vmware-vm-128cpu and small tables,
# each converted to a --dump-bin file and read with --from-dump by both.
#
#   bench/describe_vs_dmidecode.sh [RUNS]        (default 30 runs)
#
# Builds the tool in build/bench (Release); the dump files go to a temporary
# folder removed at the end. Quote the median A/B cpu and wall ratios.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-30}
build="$root/build/bench"
fixtures=${NIMRA_FIXTURES_DIR:-/work/shared/fixtures}/tables
tmp=$(mktemp -d /tmp/nimra-describe-bench-XXXXXX)
trap 'rm -rf "$tmp"' EXIT INT TERM

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target nimra-smbios >/dev/null
tool="$build/tools/nimra-smbios/nimra-smbios"

for name in vmware-vm-128cpu qemu-kvm-2007 surface-laptop-3 hp-proliant-dl380p-gen8; do
  "$tool" --file "$fixtures/$name.rsmb" --dump-bin "$tmp/$name.bin" -q
  lines=$("$tool" --from-dump "$tmp/$name.bin" | wc -l)
  echo "== $name ($lines lines)"
  (cd "$tmp" && farm-bench -n "$runs" --vs "dmidecode --from-dump $name.bin" -- "$tool" --from-dump "$name.bin") |
    grep -E '^(A|B) (cpu|wall) s|^A/B (cpu|wall)|^A exit|^B exit'
done
