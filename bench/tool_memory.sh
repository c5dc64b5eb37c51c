#!/bin/sh
# Tool memory benchmark: the peak resident size of nimra-smbios in every output
# mode, for all-zero tables of several sizes (each zero pair is one 2-byte
# structure, the densest table there is) and for a table of 300 000 processor
# structures (every one wrapped and decoded). The output is streamed, so the
# peak should be what loading takes (the table and the reader's structure list
# and objects) plus a constant.
#
#   bench/tool_memory.sh [TOOL] [MIB ...]    (defaults: build/native's tool; 1 20 100)
#
# Every run has its address space limited to NIMRA_BENCH_LIMIT_MIB (default
# 8192), so a tool that grows with its output fails with "out of memory"
# instead of taking the machine; such a run shows its exit status 1.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
tool=${1:-"$root/build/native/tools/nimra-smbios/nimra-smbios"}
[ $# -gt 0 ] && shift
sizes=${*:-1 20 100}
limit_kib=$(( ${NIMRA_BENCH_LIMIT_MIB:-8192} * 1024 ))
work=$(mktemp -d /tmp/nimra-tool-memory-XXXXXX)
trap 'rm -rf "$work"' EXIT INT TERM

# A dump file's header: version 3.0, then the table length N little-endian.
dump_header() {  # dump_header FILE N
  octal() { printf '\\%03o' $(( ($1 >> $2) & 255 )); }
  printf "\\000\\003\\000\\000$(octal "$2" 0)$(octal "$2" 8)$(octal "$2" 16)$(octal "$2" 24)" > "$1"
}

make_dump() {  # make_dump FILE MIB: an all-zero table
  dump_header "$1" $(( $2 * 1024 * 1024 ))
  head -c $(( $2 * 1024 * 1024 )) /dev/zero >> "$1"
}

# 300 000 processor structures of 42 bytes, each with the string "CPU".
make_processors() {  # make_processors FILE
  count=300000
  record=$work/record
  { printf '\004\052\000\004\001'; head -c 37 /dev/zero; printf 'CPU\000\000'; } > "$record"
  while [ "$(wc -c < "$record")" -lt $(( count * 47 )) ]; do cat "$record" "$record" > "$record.2"; mv "$record.2" "$record"; done
  dump_header "$1" $(( count * 47 ))
  head -c $(( count * 47 )) "$record" >> "$1"
}

peak() {  # peak ARGS...: "<peak KiB> <exit status>"
  /usr/bin/time -f '%M %x' -o "$work/time" sh -c 'ulimit -v '"$limit_kib"'; exec "$@" >/dev/null 2>&1' \
    sh "$tool" "$@" || true
  tail -1 "$work/time"
}

echo "tool: $tool"
printf '%-22s' "mode"
for mib in $sizes; do printf '%18s' "$mib MiB"; done
printf '%18s' "processors"
echo
make_processors "$work/processors.dump"
for mode in "" "--json" "-u" "-q" "--classes" "--classes --json" "--list" "--list --json" "--type 4" \
  "--hash" "--hash --json" "--identity" "--save"; do
  printf '%-22s' "${mode:-(default)}"
  for mib in $sizes processors; do
    dump="$work/zero-$mib.dump"
    [ "$mib" = processors ] && dump="$work/processors.dump"
    [ -f "$dump" ] || make_dump "$dump" "$mib"
    if [ "$mode" = "--save" ]; then
      set -- "$dump" --save "$work/saved.dump"
    else
      # shellcheck disable=SC2086
      set -- "$dump" $mode
    fi
    result=$(peak --file "$@")
    kib=${result% *}
    status=${result#* }
    printf '%12s MiB %s' "$(( kib / 1024 ))" "($status)"
  done
  echo
done
echo "(peak resident size; exit status in brackets)"
