#!/usr/bin/env bash
# The main job: builds the nimra-smbios tool natively and shows this machine's
# SMBIOS tables decoded. When they cannot be read (no permission, or no tables in
# a container or virtual machine), says why and shows the built-in sample machine.
# Arguments go to the tool (a file name alone means --file). Installs only the
# native toolchain (scripts/deps.sh native) and builds no tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh native
build=${NIMRA_BUILD_DIR:-build/native}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target nimra-smbios >/dev/null
tool="$build/tools/nimra-smbios/nimra-smbios"

if [ $# -gt 0 ]; then
  exec "$tool" "$@"
fi
# No arguments: this machine, or the sample when its tables cannot be read.
if "$tool"; then
  exit 0
fi
echo "run.sh: this machine's SMBIOS tables cannot be read (see above); showing the sample machine (nimra-smbios --sample) instead" >&2
exec "$tool" --sample
