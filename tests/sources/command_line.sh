#!/bin/sh
# Every source named on the command line, read once and as dmidecode reads it:
# names that are not UTF-8, folders, FIFOs in every described mode, "-" beside
# a file of that name, endless devices and dmidecode dumps whose table lies
# past the end of the file, from a file and from a pipe alike.
#   command_line.sh TOOL FIXTURES_DIR
set -u
tool=$1
fixtures=$2/tables
work=$(mktemp -d /tmp/nimra-sources-XXXXXX)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }
cd "$work" || exit 1
bad=$(printf 'n\377.bin')  # not UTF-8

cp "$fixtures/qemu-kvm-2007.rsmb" "r$bad"
"$tool" --file "r$bad" -q --dump-bin "d$bad" >/dev/null || fail "--dump-bin to a name that is not UTF-8"
[ -f "d$bad" ] || fail "--dump-bin wrote another name"
expected=$("$tool" --file "r$bad" -q)
for args in "--from-dump d$bad -q" "-d d$bad -q"; do
  # shellcheck disable=SC2086
  got=$("$tool" $args) || fail "$args"
  [ "$got" = "$expected" ] || fail "$args gives another table"
done
for args in "-q --save s1$bad" "--save s2$bad" "--identity --save s3$bad"; do
  # shellcheck disable=SC2086
  "$tool" --file "r$bad" $args >/dev/null || fail "--file with $args"
done
for n in 1 2 3; do cmp -s "s$n$bad" "r$bad" || fail "--save $n wrote another name or other bytes"; done
"$tool" --diff "r$bad" "s1$bad" >/dev/null || fail "--diff of names that are not UTF-8"
"$tool" --image "d$bad" --list >/dev/null || fail "--image of a name that is not UTF-8"

# A folder is said to be one.
mkdir folder
err=$("$tool" --from-dump folder 2>&1 >/dev/null)
[ "$err" = "nimra-smbios: folder: Is a directory" ] || fail "--from-dump of a folder: $err"
# --no-sysfs reads /dev/mem, as dmidecode's option does.
all=$("$tool" --no-sysfs 2>&1)
case $all in *"/dev/mem"*) ;; *) fail "--no-sysfs did not read /dev/mem: $all" ;; esac

# A FIFO fed once gives what the file gives, in every described mode.
cp "r$bad" fifo.rsmb
for mode in "" "-q" "--json" "--identity" "-s system-manufacturer"; do
  # shellcheck disable=SC2086
  want=$("$tool" --file fifo.rsmb $mode | sed 's/fifo\.rsmb/fifo/g')
  mkfifo fifo
  timeout 30 sh -c 'cat fifo.rsmb > fifo' &
  # shellcheck disable=SC2086
  got=$(timeout 20 "$tool" --file fifo $mode)
  [ $? -eq 124 ] && fail "--file FIFO $mode hangs"
  wait
  rm -f fifo
  [ "$got" = "$want" ] || fail "--file FIFO $mode gives another output"
done

# "-" is standard input, even beside a file named "-".
cp "d$bad" ./-
got=$("$tool" --file - --list < "$fixtures/surface-laptop-3.rsmb" | head -1)
case $got in *"(dump file: standard input)") ;; *) fail "--file - read ./-: $got" ;; esac
rm -f ./-

# An endless device is searched up to the limit, then given up.
if [ -c /dev/zero ]; then
  timeout 60 "$tool" -d /dev/zero -q >/dev/null 2>&1
  [ $? -eq 124 ] && fail "-d /dev/zero never ends"
fi

# A dmidecode dump whose table lies past its end (a 2.8 entry point naming
# 100000h, then an end-of-table structure at 20h): said so by every path.
printf '\137\123\115\137\171\037\002\010\000\000\000\000\000\000\000\000\137\104\115\111\137\313\144\000\000\000\020\000\001\000\050\000\177\004\000\000\000\000' > past.bin
for mode in "" "-q"; do
  # shellcheck disable=SC2086
  err=$("$tool" --from-dump past.bin $mode 2>&1 >/dev/null)
  [ "$err" = "past.bin: Can't read data beyond EOF
Failed to read table, sorry." ] || fail "--from-dump past the end $mode: $err"
done
for mode in "--list" "--identity"; do
  from_file=$("$tool" --file past.bin $mode 2>&1)
  from_pipe=$(cat past.bin | "$tool" --file - $mode 2>&1)
  [ "$from_file" = "nimra-smbios: past.bin: Can't read data beyond EOF" ] || fail "--file past the end $mode: $from_file"
  [ "$from_pipe" = "nimra-smbios: standard input: Can't read data beyond EOF" ] ||
    fail "--file - past the end $mode: $from_pipe"
done
# A 3.x dump shows one version, from a file and from a pipe.
"$tool" --file "$fixtures/surface-laptop-3.rsmb" -q --dump-bin dmi3.bin >/dev/null
from_file=$("$tool" --file dmi3.bin | grep present)
from_pipe=$(cat dmi3.bin | "$tool" --file - | grep present)
[ "$from_file" = "SMBIOS 3.2.0 present." ] && [ "$from_pipe" = "$from_file" ] ||
  fail "3.x dump: $from_file from a file, $from_pipe from a pipe"

[ "$failed" -eq 0 ] && echo "every source read once, as dmidecode reads it"
exit "$failed"
