#!/usr/bin/env bash
# Makes the Windows zip, nimra-hardware-api-VERSION-windows.zip: the install
# tree of the 32-bit cross build in x86/ (nimra-hardware-api.dll) and of the
# 64-bit one in x64/ (nimra-hardware-api64.dll), each with bin/ (the DLL and
# nimra-smbios.exe), lib/ (import libraries, .def, static libraries, CMake and
# pkg-config files), include/nimra/ and share/; README.txt and LICENSE.txt on top.
#   scripts/windows-zip.sh [OUT_DIR]
#       configures and builds both release trees (build/windows-x86 and
#       build/windows-x64, without tests) and writes the zip to OUT_DIR
#       (default build/windows-zip)
#   scripts/windows-zip.sh --trees X86_BUILD X64_BUILD [OUT_DIR]
#       packs two cross builds that are already built, as they are
# Prints the zip's path last.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)

trees=()
if [ "${1:-}" = --trees ]; then
  [ $# -ge 3 ] || { echo "usage: $0 [--trees X86_BUILD X64_BUILD] [OUT_DIR]" >&2; exit 2; }
  trees=("$(cd "$2" && pwd)" "$(cd "$3" && pwd)")
  shift 3
fi
[ $# -le 1 ] || { echo "usage: $0 [--trees X86_BUILD X64_BUILD] [OUT_DIR]" >&2; exit 2; }
out=${1:-$src/build/windows-zip}
mkdir -p "$out"
out=$(cd "$out" && pwd)

if [ ${#trees[@]} -eq 0 ]; then
  trees=("$src/build/windows-x86" "$src/build/windows-x64")
  toolchains=(toolchain-mingw-i686.cmake toolchain-mingw-x86_64.cmake)
  for i in 0 1; do
    cmake -S "$src" -B "${trees[$i]}" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$src/cmake/${toolchains[$i]}" -DNIMRA_BUILD_TESTS=OFF >/dev/null
    cmake --build "${trees[$i]}"
  done
fi

version=$(cat "$src/VERSION")
name=nimra-hardware-api-$version-windows
stage=$out/stage
rm -rf "$stage" "$out/$name.zip"
mkdir -p "$stage/$name"
arches=(x86 x64)
for i in 0 1; do
  cmake --install "${trees[$i]}" --prefix "$stage/$name/${arches[$i]}" --strip >/dev/null
done
cp "$src/packaging/windows/README.txt" "$stage/$name/README.txt"
cp "$src/LICENSE" "$stage/$name/LICENSE.txt"

# The files' times are the last commit's (or SOURCE_DATE_EPOCH's).
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$src" log -1 --format=%ct 2>/dev/null || date +%s)}
mtime=$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S UTC')
(cd "$stage" && find "$name" -type f | LC_ALL=C sort >files &&
  cmake -E tar cf "$out/$name.zip" --format=zip --mtime="$mtime" --files-from=files)
rm -rf "$stage"
echo "$out/$name.zip"
