#!/usr/bin/env bash
# Builds the library natively and shows it at work: the structure list of a table.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/native -j "$(nproc)" --target list_structures >/dev/null
table=${1:-../shared/fixtures/tables/qemu-kvm-2007.rsmb}
exec build/native/examples/list_structures "$table"
