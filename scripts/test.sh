#!/usr/bin/env bash
# Builds every target and runs every test:
#   native (gcc), native under AddressSanitizer + UndefinedBehaviorSanitizer,
#   the 32-bit Windows cross build under Wine (with its zip package), the bounded
#   fuzz runs (clang), and the packaging suite: README's snippets built against
#   the source tree and an installed prefix, the Debian packages made and tried.
# Prints one summary line "N passed, M failed" last; exits non-zero on any failure.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc 2>/dev/null || echo 2)

scripts/deps.sh test || { echo "dependency installation failed"; echo "0 passed, 1 failed"; exit 1; }

export WINEDEBUG=-all
export WINEPREFIX="$root/build/mingw/wineprefix"
# Stop the wineserver of every throwaway prefix the Windows tests made.
stop_wine() {
  for prefix in "$root"/build/mingw/wineprefix*; do
    [ -d "$prefix" ] && WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1
  done
  return 0
}
trap stop_wine EXIT

passed=0
failed=0
fail_notes=()

# ctest summary line: "NN% tests passed, F tests failed out of T"
count() {
  local name=$1 log=$2
  local line t f
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)
  if [ -z "$line" ]; then
    failed=$((failed + 1)); fail_notes+=("$name: no test results"); return
  fi
  t=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
  f=$(sed -E 's/.*, ([0-9]+) tests? failed.*/\1/' <<<"$line")
  passed=$((passed + t - f)); failed=$((failed + f))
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

suite native build/native "-j $jobs --timeout 300" -DCMAKE_BUILD_TYPE=RelWithDebInfo
suite sanitize build/asan "-j $jobs --timeout 300" -DCMAKE_BUILD_TYPE=Debug -DNIMRA_SANITIZE=ON
# ThreadSanitizer: the library and the 16-thread host only.
targets="dll_thread_host" suite threads build/tsan "-L threads --timeout 600" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIMRA_TSAN=ON
suite windows build/mingw "-j 2 --timeout 600" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake" -DNIMRA_PACKAGE_TESTS=ON
suite fuzz build/fuzz "-j $jobs -L fuzz --timeout 600" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DNIMRA_FUZZ=ON -DBUILD_TESTING=OFF

# Packaging: a release build for /usr, as README's package steps configure it
# (the prefix /usr links the tool dynamically), without the unit tests.
suite packages build/package "-j 2 --timeout 900" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DNIMRA_BUILD_TESTS=OFF -DNIMRA_PACKAGE_TESTS=ON

for note in "${fail_notes[@]}"; do echo "FAILED: $note"; done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
