#!/bin/sh
# Every mode of the program writing to /dev/full: exit status 1 and exactly one
# line on stderr naming the failure.
#   dev_full.sh TOOL
set -u
tool=$1
work=$(mktemp -d /tmp/nimra-dev-full-XXXXXX)
trap 'rm -rf "$work"' EXIT
expected="nimra-smbios: cannot write to standard output: No space left on device"
failed=0
check() {
  "$tool" "$@" >/dev/full 2>"$work/err"
  status=$?
  if [ "$status" -ne 1 ] || [ "$(cat "$work/err")" != "$expected" ] || [ "$(wc -l < "$work/err")" -ne 1 ]; then
    echo "FAILED: $*: status $status, stderr: $(cat "$work/err")"
    failed=1
  fi
}
check --help
check --version
check --sample
check --sample --json
check --sample --list
check --sample --list --json
check --sample --type 4
check --sample --hash
check --sample --hash --json
check --sample --save "$work/saved.dump"
[ "$failed" -eq 0 ] && echo "all modes report the failed write"
exit "$failed"
