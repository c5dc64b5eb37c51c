#!/usr/bin/env bash
# The Windows zip: made with CPack from the cross build, unpacked, checked for
# its parts, and used under Wine: nimra-smbios.exe from the zip, and the C host
# of the status exports compiled against the zip alone (each import library),
# beside the zip's DLL. Wine runs in the run's shared prefix under
# scripts/test.sh (NIMRA_WINE_SHARED), else in a throwaway prefix inside the
# build folder, stopped at the end.
# windows_zip.sh SOURCE_DIR BUILD_DIR WORK_DIR DUMP_FILE C_COMPILER
set -euo pipefail
src=$1 build=$2 work=$3 dump=$4 cc=$5
version=$(cat "$src/VERSION")
rm -rf "$work"; mkdir -p "$work"
export WINEDEBUG=-all
if [ -z "${NIMRA_WINE_SHARED:-}" ]; then
  export WINEPREFIX=$build/wineprefix-zip
  trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
fi

(cd "$build" && cpack -G ZIP) >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
zip=$build/packages/nimra-hardware-api-$version-win32.zip
unzip -q "$zip" -d "$work" || { echo "FAIL: unzip $zip"; exit 1; }
top=$work/nimra-hardware-api-$version-win32
for f in bin/nimra-hardware-api.dll bin/nimra-smbios.exe lib/libnimra-hardware-api.dll.a \
         lib/nimra-hardware-api.lib include/nimra/hardware_api/hardware_api.h include/nimra/smbios/smbios.h README.txt LICENSE.txt \
         share/nimra-smbios/nimra-smbios.schema.json; do
  [ -f "$top/$f" ] || { echo "FAIL: the zip lacks $f"; exit 1; }
done

"$cc" "$src/examples/hosts/c_host.c" -I"$top/include/nimra" "$top/lib/libnimra-hardware-api.dll.a" -o "$top/bin/c_host.exe"
"$cc" "$src/examples/hosts/c_host.c" -I"$top/include/nimra" "$top/lib/nimra-hardware-api.lib" -o "$top/bin/c_host_msvc_lib.exe"
wine_dump="Z:$dump"
cd "$top/bin"
out=$("$src/scripts/wine-run" ./nimra-smbios.exe --version | tr -d '\r')
[ "$out" = "nimra-smbios $version" ] || { echo "FAIL: nimra-smbios.exe --version: $out"; exit 1; }
"$src/scripts/wine-run" ./nimra-smbios.exe "$wine_dump" --list | grep -q "Processor" ||
  { echo "FAIL: nimra-smbios.exe on $dump"; exit 1; }
for host in c_host c_host_msvc_lib; do
  "$src/scripts/wine-run" ./$host.exe "$wine_dump" | grep -q "^fingerprint 133 bytes: " ||
    { echo "FAIL: $host.exe on $dump"; exit 1; }
done
echo "ok: ${zip##*/}"
