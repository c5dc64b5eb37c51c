#!/usr/bin/env bash
# The Windows zip: made by scripts/windows-zip.sh from the two cross builds,
# unpacked, checked for its layout (README.txt and LICENSE.txt on top, x86/ and
# x64/ each with its own kind of DLL, the tool, the import libraries, the .def
# and the headers), and used under Wine's 64-bit loader (which runs both kinds):
# each nimra-smbios.exe from the zip, and the C host of the status exports
# compiled against each folder alone (each import library), beside that
# folder's DLL; both architectures must print the same. Wine runs in the run's
# shared prefix under scripts/test.sh (NIMRA_WINE_SHARED), else in a throwaway
# prefix inside the build folder, stopped at the end.
# windows_zip.sh SOURCE_DIR X86_BUILD X64_BUILD WORK_DIR DUMP_FILE WINE_RUN
set -euo pipefail
src=$1 x86_build=$2 x64_build=$3 work=$4 dump=$5 wine_run=$6
if [ ! -f "$x86_build/hardware_api/nimra-hardware-api.dll" ]; then
  echo "SKIP: no 32-bit cross build in $x86_build"
  exit 77
fi
version=$(cat "$src/VERSION")
rm -rf "$work"; mkdir -p "$work"
export WINEDEBUG=-all
if [ -z "${NIMRA_WINE_SHARED:-}" ]; then
  export WINEPREFIX=$x64_build/wineprefix-zip
  trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
fi
fail() { echo "FAIL: $*"; exit 1; }

zip=$("$src/scripts/windows-zip.sh" --trees "$x86_build" "$x64_build" "$work" | tail -1)
[ "$zip" = "$work/nimra-hardware-api-$version-windows.zip" ] || fail "windows-zip.sh made '$zip'"
unzip -q "$zip" -d "$work" || fail "unzip $zip"
top=$work/nimra-hardware-api-$version-windows
[ "$(cd "$top" && ls | tr '\n' ' ')" = "LICENSE.txt README.txt x64 x86 " ] ||
  fail "the zip's top holds $(cd "$top" && ls | tr '\n' ' ')"
cmp -s "$top/LICENSE.txt" "$src/LICENSE" || fail "LICENSE.txt is not the licence"

# The machine field of a PE file's header: 014c for x86, 8664 for x64.
machine() {
  local at
  at=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
  od -An -tx2 -j$((at + 4)) -N2 "$1" | tr -d ' '
}

# Each build's C compiler, as CMake recorded it.
compiler() { sed -n 's/^set(CMAKE_C_COMPILER "\(.*\)")$/\1/p' "$1"/CMakeFiles/*/CMakeCCompiler.cmake | head -1; }
cc_x86=$(compiler "$x86_build")
cc_x64=$(compiler "$x64_build")
[ -n "$cc_x86" ] && [ -n "$cc_x64" ] || fail "no C compiler recorded in $x86_build or $x64_build"
wine_dump="Z:$dump"
for arch in x86 x64; do
  case $arch in
    x86) dll=nimra-hardware-api.dll other=nimra-hardware-api64.dll kind=014c cc=$cc_x86 ;;
    x64) dll=nimra-hardware-api64.dll other=nimra-hardware-api.dll kind=8664 cc=$cc_x64 ;;
  esac
  dir=$top/$arch
  for f in bin/$dll bin/nimra-smbios.exe lib/libnimra-hardware-api.dll.a lib/nimra-hardware-api.lib \
           lib/nimra-hardware-api.def include/nimra/hardware_api/hardware_api.h include/nimra/smbios/smbios.h \
           lib/cmake/nimra-hardware-api/nimra-hardware-api-config.cmake share/nimra-smbios/nimra-smbios.schema.json; do
    [ -f "$dir/$f" ] || fail "the zip lacks $arch/$f"
  done
  [ ! -e "$dir/bin/$other" ] || fail "$arch/ holds $other"
  for f in bin/$dll bin/nimra-smbios.exe; do
    [ "$(machine "$dir/$f")" = $kind ] || fail "$arch/$f is not a $arch program ($(machine "$dir/$f"))"
  done
  grep -qx "LIBRARY \"$dll\"" "$dir/lib/nimra-hardware-api.def" || fail "$arch/lib/nimra-hardware-api.def names no $dll"

  "$cc" "$src/examples/hosts/c_host.c" -I"$dir/include/nimra" "$dir/lib/libnimra-hardware-api.dll.a" \
    -o "$dir/bin/c_host.exe"
  "$cc" "$src/examples/hosts/c_host.c" -I"$dir/include/nimra" "$dir/lib/nimra-hardware-api.lib" \
    -o "$dir/bin/c_host_msvc_lib.exe"
  (
    cd "$dir/bin"
    out=$("$wine_run" ./nimra-smbios.exe --version | tr -d '\r')
    [ "$out" = "nimra-smbios $version" ] || fail "$arch nimra-smbios.exe --version: $out"
    "$wine_run" ./nimra-smbios.exe "$wine_dump" --list | tr -d '\r' >"$work/$arch.list"
    grep -q "Processor" "$work/$arch.list" || fail "$arch nimra-smbios.exe on $dump"
    for host in c_host c_host_msvc_lib; do
      "$wine_run" ./$host.exe "$wine_dump" | tr -d '\r' >"$work/$arch.$host"
      grep -q "^fingerprint 133 bytes: " "$work/$arch.$host" || fail "$arch $host.exe on $dump"
    done
  )
done
cmp -s "$work/x86.list" "$work/x64.list" || fail "nimra-smbios.exe --list differs between x86 and x64"
for host in c_host c_host_msvc_lib; do
  cmp -s "$work/x86.$host" "$work/x64.$host" || fail "$host.exe differs between x86 and x64"
done
echo "ok: ${zip##*/}"
