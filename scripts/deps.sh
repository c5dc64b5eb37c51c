#!/usr/bin/env bash
# Installs the Debian packages a job needs, when any is missing.
#   scripts/deps.sh native   the native toolchain: cmake, ninja-build, g++ (scripts/run.sh)
#   scripts/deps.sh test     that and everything the tests use (scripts/test.sh)
# Idempotent and non-interactive.
set -euo pipefail

native=(cmake ninja-build g++)
test=(clang libclang-rt-14-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
      g++-mingw-w64-i686-posix binutils-mingw-w64-i686 wine wine32:i386
      g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64
      xxd valgrind dmidecode python3 python3-jsonschema jq
      dpkg-dev lintian pkgconf zip unzip man-db ansible-core)
case "${1:-test}" in
  native) wanted=("${native[@]}") ;;
  test) wanted=("${native[@]}" "${test[@]}") ;;
  *) echo "usage: $0 native|test" >&2; exit 2 ;;
esac

need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
for pkg in "${wanted[@]}"; do
  have_pkg "$pkg" || need+=("$pkg")
done
[ ${#need[@]} -eq 0 ] && exit 0

echo "installing: ${need[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
if [[ " ${need[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
