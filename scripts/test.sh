#!/usr/bin/env bash
# Builds every target and runs every test:
#   native (gcc), native under AddressSanitizer + UndefinedBehaviorSanitizer,
#   the 32-bit Windows cross build under Wine (with the live sources through
#   Wine's own management service and firmware table), the 64-bit one under
#   Wine's 64-bit loader (with the zip of both), the bounded fuzz runs (clang),
#   and the packaging suite: README's snippets built against the source tree and
#   an installed prefix, the Debian packages made and tried.
# Prints one summary line "N passed, M failed, K skipped" last; exits non-zero on
# any failure.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc 2>/dev/null || echo 2)

scripts/deps.sh test || { echo "dependency installation failed"; echo "0 passed, 1 failed, 0 skipped"; exit 1; }

# One Wine prefix for every Windows test program of the run (scripts/wine-run
# creates it on first use, under its lock); only the fake management service's
# tests keep one of their own, since they register a COM server in it, and so
# does the test of the live sources (Wine's own service and firmware table), so
# that it never meets that server. All are stopped and removed when the run
# ends: a prefix takes some 600 MB.
export WINEDEBUG=-all
export WINEPREFIX="$root/build/mingw/wineprefix"
export NIMRA_WINE_SHARED=1
stop_wine() {
  for prefix in "$root"/build/mingw/wineprefix* "$root"/build/mingw64/wineprefix*; do
    case $prefix in *.lock) rm -f "$prefix"; continue ;; esac
    [ -d "$prefix" ] || continue
    WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1
    WINEPREFIX="$prefix" wineserver -w >/dev/null 2>&1
    rm -rf "$prefix"
  done
  return 0
}
stop_wine  # what an interrupted run left
trap stop_wine EXIT

passed=0
failed=0
skipped=0
fail_notes=()

# ctest summary line: "NN% tests passed, F tests failed out of T". A skipped
# test counts among the passed ones there; ctest lists it after "The following
# tests did not run:" as "(Skipped)" (or "(Disabled)"), and it is counted apart.
count() {
  local name=$1 log=$2
  local line t f k
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)
  if [ -z "$line" ]; then
    failed=$((failed + 1)); fail_notes+=("$name: no test results"); return
  fi
  t=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
  f=$(sed -E 's/.*, ([0-9]+) tests? failed.*/\1/' <<<"$line")
  k=$(awk '/^The following tests did not run:/ { list = 1; next }
           list && /^[ \t]+[0-9]+ - .*\((Skipped|Disabled)\)$/ { n++; next }
           list { list = 0 }
           END { print n + 0 }' "$log")
  passed=$((passed + t - f - k)); failed=$((failed + f)); skipped=$((skipped + k))
  [ "$f" -eq 0 ] || fail_notes+=("$name: $f failed (see $log)")
}

suite() {  # [targets="T..."] suite NAME BUILD_DIR CTEST_ARGS -- CMAKE_ARGS...
  local name=$1 dir=$2 ctest_args=$3; shift 3
  local log="$root/build/$name.log"
  mkdir -p "$root/build"
  echo "== $name"
  if ! cmake -S "$root" -B "$dir" -G Ninja "$@" >"$log" 2>&1 ||
     ! cmake --build "$dir" -j "$jobs" ${targets:+--target $targets} >>"$log" 2>&1; then
    tail -30 "$log"
    failed=$((failed + 1)); fail_notes+=("$name: build failed (see $log)")
    return
  fi
  (cd "$dir" && ctest $ctest_args --output-on-failure) >>"$log" 2>&1
  grep -E 'tests passed|Failed|\*\*\*' "$log" | tail -15
  count "$name" "$log"
}

# The build trees that install nothing keep their static libraries thin.
suite native build/native "-j $jobs --timeout 300" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIMRA_THIN_ARCHIVES=ON
suite sanitize build/asan "-j $jobs --timeout 300" -DCMAKE_BUILD_TYPE=Debug -DNIMRA_SANITIZE=ON -DNIMRA_THIN_ARCHIVES=ON
# ThreadSanitizer: the library, the 16-thread host and the hosts that end in every way.
targets="dll_thread_host dll_exit_path_tests" suite threads build/tsan "-L threads --timeout 600" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIMRA_TSAN=ON -DNIMRA_THIN_ARCHIVES=ON
suite windows build/mingw "-j 2 --timeout 600" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake" -DNIMRA_PACKAGE_TESTS=ON
# The 64-bit twin, in a 64-bit prefix of its own; its zip test packs both builds.
WINEPREFIX="$root/build/mingw64/wineprefix" suite windows64 build/mingw64 "-j 2 --timeout 600" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-x86_64.cmake" \
  -DNIMRA_PACKAGE_TESTS=ON -DNIMRA_WINDOWS_X86_BUILD="$root/build/mingw"
suite fuzz build/fuzz "-j $jobs -L fuzz --timeout 600" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DNIMRA_FUZZ=ON -DBUILD_TESTING=OFF -DNIMRA_THIN_ARCHIVES=ON

# Packaging: a release build for /usr, as README's package steps configure it
# (the prefix /usr links the tool dynamically), without the unit tests.
suite packages build/package "-j 2 --timeout 900" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DNIMRA_BUILD_TESTS=OFF -DNIMRA_PACKAGE_TESTS=ON

stop_wine
echo "build/ holds $(du -sm "$root/build" | cut -f1) MB"
for note in "${fail_notes[@]}"; do echo "FAILED: $note"; done
echo "$passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
