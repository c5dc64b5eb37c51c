#!/bin/sh
# --save on a filesystem that fills up: the save fails with the library's
# message, the file it was to replace stays as it was and nothing else is left
# behind; with room enough the file is replaced. Runs in a private mount
# namespace on a 64 KiB tmpfs; exits 77 (skipped) where none can be mounted.
#   small_filesystem.sh TOOL FIXTURES_DIR
set -u
if [ "${NIMRA_IN_NAMESPACE:-}" != 1 ]; then
  unshare -rm true 2>/dev/null || exit 77
  NIMRA_IN_NAMESPACE=1 exec unshare -rm sh "$0" "$@"
fi
tool=$1
tables=$2/tables
mnt=$(mktemp -d /tmp/nimra-small-fs-XXXXXX)
mount -t tmpfs -o size=64k tmpfs "$mnt" 2>/dev/null || { rmdir "$mnt"; exit 77; }
trap 'umount "$mnt"; rmdir "$mnt"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

cp "$tables/qemu-kvm-2007.rsmb" "$mnt/keep.dump"
# Leave about 8 KiB free: less than the 29 KiB table to be saved.
head -c $(( 48 * 1024 )) /dev/zero > "$mnt/filler"
err=$("$tool" --file "$tables/vmware-vm-128cpu.rsmb" --save "$mnt/keep.dump" 2>&1 >/dev/null)
status=$?
[ "$status" -eq 1 ] || fail "a save that does not fit: status $status"
[ "$err" = "nimra-smbios: Stream write error" ] || fail "a save that does not fit: \"$err\""
cmp -s "$tables/qemu-kvm-2007.rsmb" "$mnt/keep.dump" || fail "the file to be replaced was changed"
left=$(ls -A "$mnt" | tr '\n' ' ')
[ "$left" = "filler keep.dump " ] || fail "left behind: $left"
"$tool" --file "$mnt/keep.dump" --list >/dev/null || fail "the kept file no longer loads"

# With room the file is replaced, and only it is there.
rm "$mnt/filler"
"$tool" --file "$tables/vmware-vm-128cpu.rsmb" --save "$mnt/keep.dump" >/dev/null || fail "a save that fits"
cmp -s "$tables/vmware-vm-128cpu.rsmb" "$mnt/keep.dump" || fail "the saved file differs"
left=$(ls -A "$mnt" | tr '\n' ' ')
[ "$left" = "keep.dump " ] || fail "left behind after a save: $left"
[ "$failed" -eq 0 ] && echo "a failed save keeps the old file"
exit "$failed"
