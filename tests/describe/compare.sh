#!/usr/bin/env bash
# Compares the description layer with the oracle on one table file:
#   tests/describe/compare.sh BUILD_DIR FILE [-t TYPE]...
# FILE is a library dump (.rsmb) or a --dump-bin image. Prints a unified diff
# of the structure lines (oracle first) and exits 1 when they differ.
set -euo pipefail
build=$1 file=$2; shift 2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
"$build/tests/describe/describe_dev" "$file" --bin "$tmp/t.bin" "$@" >"$tmp/ours.txt"
dmidecode --from-dump "$tmp/t.bin" "$@" | sed -n '/^Handle 0x/,$p' >"$tmp/oracle.txt" || true
diff -u "$tmp/oracle.txt" "$tmp/ours.txt"
