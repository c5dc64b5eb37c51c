#!/bin/sh
# Inputs read once: standard input as "-" and /dev/stdin, a pipe, and a FIFO fed
# once, in each dump form; each gives the structures the regular file gives.
#   pipes.sh TOOL FIXTURES_DIR
set -u
tool=$1
fixture=$2/tables/qemu-kvm-2007.rsmb
work=$(mktemp -d /tmp/nimra-pipes-XXXXXX)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }
rows() { sed -n '/^  offset/,$p'; }

# The fixture as a dump file and as the kernel's raw table (the dmidecode form
# read from bytes in hand is covered by the tool tests).
tail -c +9 "$fixture" > "$work/DMI"
expected=$("$tool" --file "$fixture" --list | rows)
[ -n "$expected" ] || fail "no structures from the regular file"
for form in "$fixture" "$work/DMI"; do
  got=$(cat "$form" | "$tool" --file - --list | rows)
  [ "$got" = "$expected" ] || fail "--file - of $form"
  got=$(cat "$form" | "$tool" --file /dev/stdin --list | rows)
  [ "$got" = "$expected" ] || fail "--file /dev/stdin of $form"
  mkfifo "$work/fifo"
  cat "$form" > "$work/fifo" &
  got=$(timeout 20 "$tool" --file "$work/fifo" --list | rows)
  [ "$got" = "$expected" ] || fail "a FIFO fed once with $form"
  wait
  rm -f "$work/fifo"
done
first=$(cat "$fixture" | "$tool" --file - --list | head -1)
[ "$first" = "SMBIOS 2.4, 234 bytes, 10 structures (dump file: standard input)" ] || fail "summary: $first"
err=$(echo "not a table at all" | "$tool" --file - 2>&1 >/dev/null)
[ "$err" = "nimra-smbios: \"standard input\" is no dump file, dmidecode dump or kernel DMI table (use --image to search a firmware or memory image)" ] ||
  fail "text on standard input: $err"
[ "$failed" -eq 0 ] && echo "every input read once gives the table"
exit "$failed"
