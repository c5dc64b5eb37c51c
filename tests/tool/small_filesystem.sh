#!/bin/sh
# Writing files on a filesystem that fills up: every failed --save and
# --dump-bin names the reason, leaves the file it was to replace as it was and
# leaves nothing else behind, whether the file is replaced by a rename or (for
# want of one: a second hard link, a folder the user cannot write) written in
# place; with room enough the file gets the new content. A file name of 245
# bytes can be saved. Runs in a private mount namespace on a 64 KiB tmpfs;
# exits 77 (skipped) where none can be mounted.
#   small_filesystem.sh TOOL FIXTURES_DIR
set -u
if [ "${NIMRA_IN_NAMESPACE:-}" != 1 ]; then
  # As root a plain mount namespace, so that the tool can also run as another
  # user; otherwise one of a user namespace, where only root is mapped.
  if [ "$(id -u)" -eq 0 ]; then ns=-m; else ns=-rm; fi
  unshare $ns true 2>/dev/null || exit 77
  NIMRA_IN_NAMESPACE=1 exec unshare $ns sh "$0" "$@"
fi
tool=$1
tables=$2/tables
small=$tables/qemu-kvm-2007.rsmb  # 242 bytes
large=$tables/vmware-vm-128cpu.rsmb  # 29 KiB
mnt=$(mktemp -d /tmp/nimra-small-fs-XXXXXX)
mount -t tmpfs -o size=64k,mode=755 tmpfs "$mnt" 2>/dev/null || { rmdir "$mnt"; exit 77; }
trap 'umount "$mnt"; rmdir "$mnt"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }
full="nimra-smbios: Stream write error: No space left on device"

# A copy the user may write (the fixtures are read-only).
put() { cat "$1" > "$2"; }
# Leaves about 8 KiB free: less than the large table.
fill() { head -c $(( 48 * 1024 )) /dev/zero > "$mnt/filler"; }
# what_is_left EXPECTED: the names in the tmpfs (its sub-folders' too).
left_is() {
  left=$(cd "$mnt" && find . -mindepth 1 | sort | tr '\n' ' ')
  [ "$left" = "$1" ] || fail "$case: left behind: $left"
}
# attempt USER ARGS...: runs the tool (as USER unless "-"); sets status and err.
attempt() {
  user=$1; shift
  if [ "$user" = - ]; then
    err=$("$tool" "$@" 2>&1 >/dev/null)
  else
    err=$(setpriv --reuid="$user" --regid="$user" --clear-groups "$tool" "$@" 2>&1 >/dev/null)
  fi
  status=$?
}
expect_failure() {
  [ "$status" -eq 1 ] || fail "$case: status $status"
  [ "$err" = "$full" ] || fail "$case: \"$err\""
}
same() { cmp -s "$1" "$2" || fail "$case: $2 differs from $1"; }

# Whether another user can run the tool and read the tables here (not when
# they lie in a folder only root may enter).
as_user=
if [ "$(id -u)" -eq 0 ] && setpriv --reuid=65534 --regid=65534 --clear-groups \
     "$tool" --file "$small" --list >/dev/null 2>&1; then
  as_user=65534
fi

case="--save, renamed over the file"
put "$small" "$mnt/keep.dump"; fill
attempt - --file "$large" --save "$mnt/keep.dump"
expect_failure; same "$small" "$mnt/keep.dump"; left_is "./filler ./keep.dump "
"$tool" --file "$mnt/keep.dump" --list >/dev/null || fail "$case: the kept file no longer loads"
rm "$mnt/filler"
attempt - --file "$large" --save "$mnt/keep.dump"
[ "$status" -eq 0 ] || fail "$case, with room: $err"
same "$large" "$mnt/keep.dump"; left_is "./keep.dump "
rm -f "$mnt"/*

case="--save onto a file with a second hard link"
put "$small" "$mnt/keep.dump"; ln "$mnt/keep.dump" "$mnt/other.dump"; fill
attempt - --file "$large" --save "$mnt/keep.dump"
expect_failure; same "$small" "$mnt/keep.dump"; left_is "./filler ./keep.dump ./other.dump "
rm "$mnt/filler"
attempt - --file "$large" --save "$mnt/keep.dump"
[ "$status" -eq 0 ] || fail "$case, with room: $err"
same "$large" "$mnt/keep.dump"; same "$large" "$mnt/other.dump"
[ "$(stat -c %h "$mnt/keep.dump")" -eq 2 ] || fail "$case: the link was parted"
# A shorter content leaves no tail of the longer one.
attempt - --file "$small" --save "$mnt/keep.dump"
same "$small" "$mnt/other.dump"
rm -f "$mnt"/*

case="--dump-bin onto an existing file"
put "$small" "$mnt/keep.bin"; fill
attempt - --file "$large" --dump-bin "$mnt/keep.bin"
expect_failure; same "$small" "$mnt/keep.bin"; left_is "./filler ./keep.bin "
rm "$mnt/filler"
attempt - --file "$large" --dump-bin "$mnt/keep.bin"
[ "$status" -eq 0 ] || fail "$case, with room: $err"
"$tool" --from-dump "$mnt/keep.bin" --list >/dev/null 2>&1 || "$tool" --file "$mnt/keep.bin" --list >/dev/null ||
  fail "$case: the written file does not load"
rm -f "$mnt"/*

case="--save into a folder the user cannot write, onto a file they can"
if [ -n "$as_user" ]; then
  mkdir "$mnt/locked"
  put "$small" "$mnt/locked/keep.dump"; chown "$as_user" "$mnt/locked/keep.dump"; fill
  attempt "$as_user" --file "$large" --save "$mnt/locked/keep.dump"
  expect_failure; same "$small" "$mnt/locked/keep.dump"; left_is "./filler ./locked ./locked/keep.dump "
  attempt "$as_user" --file "$large" --dump-bin "$mnt/locked/keep.dump"
  expect_failure; same "$small" "$mnt/locked/keep.dump"
  rm "$mnt/filler"
  attempt "$as_user" --file "$large" --save "$mnt/locked/keep.dump"
  [ "$status" -eq 0 ] || fail "$case, with room: $err"
  same "$large" "$mnt/locked/keep.dump"; left_is "./locked ./locked/keep.dump "
  rm -rf "$mnt/locked"
else
  echo "not run as another user: $case"
fi

case="a 245-byte file name"
name=$(printf 'n%.0s' $(seq 245))
attempt - --file "$small" --save "$mnt/$name"
[ "$status" -eq 0 ] || fail "$case: --save: $err"
same "$small" "$mnt/$name"
attempt - --file "$large" --save "$mnt/$name"
[ "$status" -eq 0 ] || fail "$case: --save over it: $err"
same "$large" "$mnt/$name"; left_is "./$name "
rm -f "$mnt"/*

[ "$failed" -eq 0 ] && echo "a failed write keeps the old file"
exit "$failed"
