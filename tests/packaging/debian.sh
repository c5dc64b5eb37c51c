#!/usr/bin/env bash
# The Debian packages: made with CPack from a build configured for /usr, checked
# with lintian (no errors, no warnings) and for their control fields, unpacked
# into a throwaway root (dpkg -x: nothing is installed on this system), the
# tool run from there and a consumer built against the unpacked -dev package.
# debian.sh SOURCE_DIR BUILD_DIR WORK_DIR DUMP_FILE
set -euo pipefail
src=$1 build=$2 work=$3 dump=$4
version=$(cat "$src/VERSION")
rm -rf "$work" "$build/packages"; mkdir -p "$work"

(cd "$build" && cpack -G DEB) >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
arch=$(dpkg --print-architecture)
debs=()
for name in nimra-smbios libnimra-hardware-api1 libnimra-hardware-api-dev; do
  deb=$build/packages/${name}_${version}_${arch}.deb
  [ -f "$deb" ] || { ls "$build/packages"; echo "FAIL: no $deb"; exit 1; }
  debs+=("$deb")
done
lintian --tag-display-limit 0 "${debs[@]}" >"$work/lintian.log" 2>&1 || true
cat "$work/lintian.log"
if grep -qE '^[EW]: ' "$work/lintian.log"; then echo "FAIL: lintian reports errors or warnings"; exit 1; fi

root=$work/root
for deb in "${debs[@]}"; do dpkg -x "$deb" "$root"; done
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
libdir=$root/usr/lib/$multiarch
[[ $(dpkg-deb -c "${debs[1]}") == *"libnimra-hardware-api.so.1 -> "* ]] || { echo "FAIL: runtime package lacks the SONAME link"; exit 1; }
[[ $(dpkg-deb -c "${debs[2]}") == *"libnimra-hardware-api.so -> "* ]] || { echo "FAIL: -dev package lacks the .so link"; exit 1; }
[[ $(dpkg-deb -f "${debs[2]}" Depends) == *"libnimra-hardware-api1 (= $version)"* ]] || { echo "FAIL: -dev Depends"; exit 1; }
# A dependent package needs this version or a later one.
grep -qx "libnimra-hardware-api 1 libnimra-hardware-api1 (>= $version)" <(dpkg-deb -I "${debs[1]}" shlibs) ||
  { dpkg-deb -I "${debs[1]}" shlibs; echo "FAIL: shlibs"; exit 1; }
for deb in "${debs[1]}" "${debs[2]}"; do
  [ "$(dpkg-deb -f "$deb" Multi-Arch)" = same ] || { echo "FAIL: ${deb##*/} is not Multi-Arch: same"; exit 1; }
done
# Each package has its own synopsis, and the long description does not repeat it.
synopses=$(for deb in "${debs[@]}"; do dpkg-deb -f "$deb" Description | head -1; done)
[ "$(sort -u <<<"$synopses" | wc -l)" -eq 3 ] || { echo "FAIL: packages share a synopsis: $synopses"; exit 1; }
for deb in "${debs[@]}"; do
  dpkg-deb -f "$deb" Description | tail -n +2 | grep -vq '^ [^ ]' && { echo "FAIL: ${deb##*/}: description lines not indented by one space"; exit 1; }
done
# The headers are under /usr/include/nimra/ alone, and no folder is empty.
others=$(ls -A "$root/usr/include" | grep -vx nimra || true)
[ -z "$others" ] || { echo "FAIL: /usr/include holds more than nimra/:" $others; exit 1; }
empty=$(cd "$root" && find . -type d -empty)
[ -z "$empty" ] || { echo "FAIL: empty folders packaged:" $empty; exit 1; }
# The packaged tool is linked dynamically.
readelf -d "$root/usr/bin/nimra-smbios" | grep -q '(NEEDED)' || { echo "FAIL: the packaged tool is not linked dynamically"; exit 1; }
for f in usr/share/man/man1/nimra-smbios.1.gz usr/share/bash-completion/completions/nimra-smbios \
         usr/share/man/man3/nimra-hardware-api.3.gz usr/share/nimra-smbios/nimra-smbios.schema.json \
         usr/share/nimra-smbios/ansible/nimra_smbios.fact \
         usr/include/nimra/smbios/describe/table.h usr/include/nimra/hardware_api/hardware_api.h usr/lib/$multiarch/pkgconfig/nimra-smbios.pc \
         usr/lib/$multiarch/cmake/nimra-hardware-api/nimra-hardware-api-config.cmake; do
  [ -e "$root/$f" ] || { echo "FAIL: the packages lack /$f"; exit 1; }
done

# Each package's doc folder holds the licence as its copyright file.
for name in nimra-smbios libnimra-hardware-api1 libnimra-hardware-api-dev; do
  grep -q '^License: Expat' "$root/usr/share/doc/$name/copyright" || { echo "FAIL: $name lacks the licence"; exit 1; }
done

[ -x "$root/usr/share/nimra-smbios/ansible/nimra_smbios.fact" ] || { echo "FAIL: the Ansible fact is not executable"; exit 1; }
# man finds both pages in the unpacked packages.
MANPATH=$root/usr/share/man man -w nimra-smbios >/dev/null 2>&1 && MANPATH=$root/usr/share/man man -w 3 nimra-hardware-api >/dev/null 2>&1 ||
  { echo "FAIL: man does not find nimra-smbios(1) and nimra-hardware-api(3)"; exit 1; }
[[ $(dpkg-deb -c "${debs[0]}") == *"usr/share/man/man1/nimra-smbios.1.gz"* ]] &&
  [[ $(dpkg-deb -c "${debs[2]}") == *"usr/share/man/man3/nimra-hardware-api.3.gz"* ]] ||
  { echo "FAIL: the manual pages are not in the tool and -dev packages"; exit 1; }

tool=$root/usr/bin/nimra-smbios
[ "$(LD_LIBRARY_PATH=$libdir "$tool" --version)" = "nimra-smbios $version" ] || { echo "FAIL: --version"; exit 1; }
LD_LIBRARY_PATH=$libdir "$tool" "$dump" --hash | grep -q . || { echo "FAIL: the packaged tool on $dump"; exit 1; }
LD_LIBRARY_PATH=$libdir "$tool" --sample -t memory | grep -q "Memory Device" || { echo "FAIL: the packaged tool --sample"; exit 1; }

# A consumer of the unpacked -dev package: README's snippets through find_package.
consumer=$work/consumer
python3 "$src/tests/packaging/readme_snippets.py" "$src/README.md" "$consumer" package
cmake -S "$consumer" -B "$consumer/build" -G Ninja -DCMAKE_PREFIX_PATH="$root/usr" >"$work/consumer.log" 2>&1 &&
  cmake --build "$consumer/build" >>"$work/consumer.log" 2>&1 || { tail -40 "$work/consumer.log"; echo "FAIL: consumer"; exit 1; }
LD_LIBRARY_PATH=$libdir "$consumer/build/host" | tail -1 | grep -qx "host ran" || { echo "FAIL: consumer host"; exit 1; }
"$consumer/build/app" | tail -1 | grep -qx "app ran" || { echo "FAIL: consumer app"; exit 1; }
# The host found the packaged library by its SONAME.
LD_LIBRARY_PATH=$libdir ldd "$consumer/build/host" | grep -q "libnimra-hardware-api.so.1 => $libdir" ||
  { echo "FAIL: the host does not load the packaged libnimra-hardware-api.so.1"; exit 1; }
echo "ok: ${debs[*]##*/}"
