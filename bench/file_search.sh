#!/bin/sh
# Firmware-image search benchmark: FindAndLoadFromFile on a large image whose
# only valid entry point lies in its last MiB, timed side by side with a plain
# sequential read of the same file (cat), with the image in the page cache.
#
#   bench/file_search.sh [MIB] [RUNS]      (defaults: 1024 MiB, 5 runs)
#
# Builds the reader in build/bench and the helper bench/find_and_load_main.cpp,
# writes the image to /tmp and removes it at the end. Peak memory is reported
# for a small image and for the large one, to show it does not grow with size.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
mib=${1:-1024}
runs=${2:-5}
build="$root/build/bench"
fixture=${NIMRA_BENCH_DUMP:-/work/shared/fixtures/tables/dell-xps13-9365.rsmb}
image=$(mktemp /tmp/nimra-image-XXXXXX.bin)
small=$(mktemp /tmp/nimra-image-small-XXXXXX.bin)
trap 'rm -f "$image" "$small"' EXIT INT TERM

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target usmbios >/dev/null
${CXX:-c++} -std=c++20 -O2 -I"$root" "$root/bench/find_and_load_main.cpp" "$build/smbios/libusmbios.a" \
  -o "$build/find_and_load"

"$build/find_and_load" make "$image" "$mib" "$fixture"
"$build/find_and_load" make "$small" 16 "$fixture"

now() { date +%s.%N; }
elapsed() { echo "$2 - $1" | bc; }

# Warm the page cache and check that the search succeeds.
cat "$image" > /dev/null
cat "$image" > /dev/null
"$build/find_and_load" search "$image" > /dev/null

echo "image: $mib MiB, entry point 512 KiB before the end; $runs runs each, alternating"
cat_times=""
search_times=""
i=0
while [ "$i" -lt "$runs" ]; do
  t0=$(now); cat "$image" > /dev/null; t1=$(now)
  out=$("$build/find_and_load" search "$image"); t2=$(now)
  c=$(elapsed "$t0" "$t1"); s=$(elapsed "$t1" "$t2")
  echo "run $i: cat $c s, FindAndLoadFromFile $s s  ($out)"
  cat_times="$cat_times $c"
  search_times="$search_times $s"
  i=$((i + 1))
done

median() { printf '%s\n' $1 | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
mc=$(median "$cat_times")
ms=$(median "$search_times")
echo "median: cat $mc s, FindAndLoadFromFile $ms s, ratio $(echo "scale=3; $ms / $mc" | bc)"
echo "peak memory, 16 MiB image:   $("$build/find_and_load" search "$small" | sed 's/.*peak RSS //')"
echo "peak memory, $mib MiB image: $("$build/find_and_load" search "$image" | sed 's/.*peak RSS //')"
/usr/bin/time -f "time -v style check: maxrss %M KiB" "$build/find_and_load" search "$image" > /dev/null
