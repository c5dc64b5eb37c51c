#!/usr/bin/env bash
# This machine's live sources under Wine, in a prefix without the fake
# management service: Wine's own service and the firmware table.
#   - --source firmware gives exactly what GetSystemFirmwareTable gives;
#   - --source wmi gives the same table bytes, or (where Wine's service holds
#     no table) fails with one line that names the cause, never "Size";
#   - without --source the tool prints the machine's table, and --dump-bin
#     writes the same file as with --source firmware when that one served;
#   - get_hash gives a fingerprint or the missing-structure error, never an
#     error of the service (dll_host_test checks it);
#   - --remote fails with one clear line naming the machine.
# wine_live.sh WINE_RUN TOOL FIRMWARE_TABLE_DUMP DLL_HOST_TEST SCRATCH
set -uo pipefail
run=$1 tool=$2 dumper=$3 host=$4 scratch=$5
fail=0
mkdir -p "$scratch" && rm -f "$scratch"/*
z() { echo "Z:$1"; }
bad() { echo "FAIL: $*"; fail=1; }

"$run" "$dumper" "$(z "$scratch/direct.rsmb")" || bad "GetSystemFirmwareTable gave no table"

# The firmware table: the library's dump file is the interface's buffer.
if "$run" "$tool" --source firmware --save "$(z "$scratch/firmware.rsmb")" --list >"$scratch/firmware.out" 2>"$scratch/firmware.err"; then
  cmp -s "$scratch/direct.rsmb" "$scratch/firmware.rsmb" || bad "--source firmware differs from GetSystemFirmwareTable"
  grep -q "^Note: read through the firmware table" "$scratch/firmware.out" || bad "--source firmware: no note"
else
  bad "--source firmware failed: $(cat "$scratch/firmware.err")"
fi
"$run" "$tool" --source firmware --dump-bin "$(z "$scratch/firmware.bin")" >/dev/null 2>&1 ||
  bad "--source firmware --dump-bin failed"

# The management service: the same table bytes (after the 8 header bytes,
# whose versions Wine's service may lack), or a clear failure.
if "$run" "$tool" --source wmi --save "$(z "$scratch/wmi.rsmb")" --list >"$scratch/wmi.out" 2>"$scratch/wmi.err"; then
  cmp -s <(tail -c +9 "$scratch/wmi.rsmb") <(tail -c +9 "$scratch/direct.rsmb") ||
    bad "--source wmi gives other table bytes than the firmware table"
  echo "the management service served the table"
else
  err=$(cat "$scratch/wmi.err")
  [ "$(wc -l <"$scratch/wmi.err")" -eq 1 ] && [[ $err == "nimra-smbios: cannot read this machine's SMBIOS tables: "* ]] ||
    bad "--source wmi: not one clear line: $err"
  [[ $err != *Size* ]] || bad "--source wmi fails on Size: $err"
  echo "the management service gives no table here: $err"
fi

# Without --source: the table, from either source, the note naming it.
if "$run" "$tool" --dump-bin "$(z "$scratch/default.bin")" >"$scratch/default.out" 2>"$scratch/default.err"; then
  if grep -q "firmware table" <("$run" "$tool" --list 2>&1); then
    cmp -s "$scratch/default.bin" "$scratch/firmware.bin" || bad "--dump-bin differs from that of --source firmware"
  fi
  "$run" "$tool" -q >"$scratch/described.out" 2>&1 && grep -q "BIOS Information" "$scratch/described.out" ||
    bad "the described table lacks its BIOS structure"
else
  bad "the tool cannot read this machine: $(cat "$scratch/default.err")"
fi

# get_hash and the exports over the live table.
(cd "$(dirname "$host")" && "$run" "$host") >"$scratch/host.out" 2>&1 || bad "dll_host_test: $(cat "$scratch/host.out")"
grep -E "Automation error|\"Size\"" "$scratch/host.out" && bad "get_hash failed with an error of the service"
cat "$scratch/host.out"

# A remote machine through Wine's service.
if "$run" "$tool" --remote otherhost --list >"$scratch/remote.out" 2>"$scratch/remote.err"; then
  bad "--remote otherhost succeeded under Wine"
else
  err=$(cat "$scratch/remote.err")
  [ "$(wc -l <"$scratch/remote.err")" -eq 1 ] && [[ $err == "nimra-smbios: cannot read the SMBIOS tables of otherhost: "* ]] ||
    bad "--remote: not one clear line naming the machine: $err"
  echo "--remote under Wine: $err"
fi

[ "$fail" -eq 0 ] && echo "the live sources under Wine agree"
exit "$fail"
