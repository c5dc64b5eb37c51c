#!/usr/bin/env bash
# README.md's snippets built and run by consumer projects, both ways of
# consuming the library: add_subdirectory of the source tree, and find_package
# of a prefix installed with cmake --install (moved afterwards, so the package
# must find itself); then pkg-config of the moved prefix.
# consumers.sh SOURCE_DIR BUILD_DIR WORK_DIR DUMP_FILE
set -euo pipefail
src=$1 build=$2 work=$3 dump=$4
jobs=${NIMRA_CONSUMER_JOBS:-4}
rm -rf "$work"; mkdir -p "$work"

consume() {  # consume NAME MODE CMAKE_ARGS...
  local name=$1 mode=$2; shift 2
  python3 "$src/tests/packaging/readme_snippets.py" "$src/README.md" "$work/$name" "$mode"
  ln -s "$src" "$work/$name/nimra-hardware-api"
  cmake -S "$work/$name" -B "$work/$name/build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >"$work/$name.log" 2>&1 &&
    cmake --build "$work/$name/build" -j "$jobs" >>"$work/$name.log" 2>&1 ||
    { tail -40 "$work/$name.log"; echo "FAIL: $name consumer does not build"; exit 1; }
  # Tests of the consumed project are not built.
  if find "$work/$name/build" -name '*_tests' -type f | grep -q .; then
    echo "FAIL: $name consumer built the project's tests"; exit 1
  fi
  "$work/$name/build/app" | tail -1 | grep -qx "app ran" || { echo "FAIL: $name app"; exit 1; }
  "$work/$name/build/host" | tail -1 | grep -qx "host ran" || { echo "FAIL: $name host"; exit 1; }
  echo "ok: README snippets built with $mode"
}

# Consuming the source tree needs no GoogleTest.
consume subdirectory subdirectory -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON

cmake --install "$build" --prefix "$work/installed" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1; }
mv "$work/installed" "$work/moved"
prefix=$work/moved
lib=$(cd "$prefix" && find lib* -name libnimra-hardware-api.so.1 -printf '%h\n' | head -1)
[ -n "$lib" ] || { echo "FAIL: the installed tree lacks libnimra-hardware-api.so.1"; exit 1; }
for f in "$lib/libnimra-hardware-api.so" "$lib/libnimra-hardware-api.so.1" include/nimra/smbios/describe/table.h \
         include/nimra/base/types.h include/nimra/hardware_api/hardware_api.h "$lib/pkgconfig/nimra-smbios.pc" \
         "$lib/pkgconfig/nimra-hardware-api.pc" bin/nimra-smbios share/man/man1/nimra-smbios.1.gz \
         share/bash-completion/completions/nimra-smbios share/man/man3/nimra-hardware-api.3.gz \
         share/nimra-smbios/nimra-smbios.schema.json; do
  [ -e "$prefix/$f" ] || { echo "FAIL: the installed tree lacks $f"; exit 1; }
done
# The headers live under include/nimra/ alone, and no folder is installed empty.
others=$(cd "$prefix/include" && ls -A | grep -vx nimra || true)
[ -z "$others" ] || { echo "FAIL: include/ holds more than nimra/:" $others; exit 1; }
empty=$(cd "$prefix" && find . -type d -empty)
[ -z "$empty" ] || { echo "FAIL: empty folders installed:" $empty; exit 1; }
# Internal headers (their opening comment says "Not installed") stay out of the tree.
internal=$(cd "$prefix/include/nimra" && { grep -rl '^//.*Not installed' . || true; } | sed 's|^\./||' | sort)
[ -z "$internal" ] || { echo "FAIL: internal headers installed:" $internal; exit 1; }
# Every installed header compiles on its own: nothing it includes was left out.
bad=$(cd "$prefix/include/nimra" && find . -name '*.h' | sed 's|^\./||' | sort |
  xargs -P4 -I{} sh -c 'echo "#include \"{}\"" | g++ -std=c++20 -fsyntax-only -x c++ -I. - 2>/dev/null || echo "{}"')
[ -z "$bad" ] || { echo "FAIL: installed headers that do not compile alone: $bad"; exit 1; }
echo '#include "hardware_api/hardware_api.h"' | gcc -std=c99 -fsyntax-only -x c -I"$prefix/include/nimra" - ||
  { echo "FAIL: hardware_api.h is no C header"; exit 1; }
soname=$(objdump -p "$prefix/$lib/libnimra-hardware-api.so" | awk '$1 == "SONAME" { print $2 }')
[ "$soname" = libnimra-hardware-api.so.1 ] || { echo "FAIL: SONAME is '$soname'"; exit 1; }
version=$(cat "$src/VERSION")
[ "$("$prefix/bin/nimra-smbios" --version)" = "nimra-smbios $version" ] || { echo "FAIL: --version"; exit 1; }
LD_LIBRARY_PATH=$prefix/$lib consume package package -DCMAKE_PREFIX_PATH="$prefix"

# pkg-config, from the moved prefix: a C++ program of the reader and description
# layer, a C host of the flat exports.
export PKG_CONFIG_PATH=$prefix/$lib/pkgconfig
for pc in nimra-smbios nimra-hardware-api; do
  [ "$(pkg-config --modversion $pc)" = "$version" ] || { echo "FAIL: $pc.pc version"; exit 1; }
done
cat >"$work/pc_app.cpp" <<'CPP'
#include <iostream>
#include <vector>
#include "smbios/describe/reader_table.h"
#include "smbios/smbios.h"
int main() {
    const std::vector<uint8_t> table = {127, 4, 0, 0, 0, 0};
    usmbios::TSMBios reader(false);
    reader.LoadFromMemory(std::span<const uint8_t>(table), 3, 2);
    std::cout << usmbios::describe::DescribeTable(usmbios::describe::TableOf(reader)).size() << "\n";
}
CPP
g++ -std=c++20 "$work/pc_app.cpp" -o "$work/pc_app" $(pkg-config --cflags --libs nimra-smbios) ||
  { echo "FAIL: pkg-config nimra-smbios"; exit 1; }
[ "$("$work/pc_app")" = 1 ] || { echo "FAIL: pc_app"; exit 1; }
gcc "$src/examples/hosts/c_host.c" -o "$work/pc_host" $(pkg-config --cflags --libs nimra-hardware-api) ||
  { echo "FAIL: pkg-config nimra-hardware-api"; exit 1; }
LD_LIBRARY_PATH=$prefix/$lib "$work/pc_host" "$dump" | grep -q "^fingerprint 133 bytes: " ||
  { echo "FAIL: pc_host on $dump"; exit 1; }
echo "ok: installed prefix (moved), SONAME, pkg-config"
