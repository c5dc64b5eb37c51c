#!/bin/sh
# Whole-process comparison of nimra-smbios with dmidecode: CPU time (user +
# system) and peak resident size per process, over every fixture table and a
# synthetic table of 100 000 structures, each as a --dump-bin file read with
# --from-dump by both, in four modes: full output, -t 17, -q and --json (the
# last against dmidecode's full output, and against our own text).
#
#   bench/compare_dmidecode.sh [TOOL] [SAMPLES] [RUNS]   (defaults: a Release build in build/bench; 9; 20)
#
# A sample runs each command RUNS times in a row, the commands taking turns
# (tool, dmidecode, tool, ...), so a ratio is taken pair by pair and a drift of
# the machine's speed moves both sides alike. A statically linked `true` (built
# here with gcc -static) is the floor every process pays; "above floor" is
# (tool - floor) / (dmidecode - floor). Times and peaks come from wait4's rusage
# of each finished child (a small static runner starts them). Per table, the median of the pair ratios; the table then
# gives the min, median and max over the tables and their geometric mean.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
tool=${1:-}
samples=${2:-9}
runs=${3:-20}
fixtures=${NIMRA_FIXTURES_DIR:-/work/shared/fixtures}/tables
oracle=${DMIDECODE:-/usr/sbin/dmidecode}
work=$(mktemp -d /tmp/nimra-compare-XXXXXX)
trap 'rm -rf "$work"' EXIT INT TERM

if [ -z "$tool" ]; then
  build="$root/build/bench"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$build" --target nimra-smbios >/dev/null
  tool="$build/tools/nimra-smbios/nimra-smbios"
fi

printf 'int main(void) { return 0; }\n' > "$work/true.c"
gcc -O2 -static -o "$work/true" "$work/true.c"
# The runner starts a command N times, its output thrown away, and prints the
# mean CPU seconds and the largest peak (KiB) that wait4 reports. It is small and
# static: a child's peak starts at its parent's size, which hides small peaks
# under a large parent's.
cat > "$work/runner.c" <<'C'
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
int main(int argc, char** argv) {
    int n = atoi(argv[1]), null = open("/dev/null", O_RDWR);
    double cpu = 0;
    long peak = 0;
    for (int i = 0; i < n; ++i) {
        pid_t pid = fork();
        if (pid == 0) {
            dup2(null, 0), dup2(null, 1), dup2(null, 2);
            execv(argv[2], argv + 2);
            _exit(127);
        }
        int status;
        struct rusage u;
        wait4(pid, &status, 0, &u);
        cpu += u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
        if (u.ru_maxrss > peak) peak = u.ru_maxrss;
    }
    printf("%.9f %ld\n", cpu / n, peak);
    return 0;
}
C
gcc -O2 -static -o "$work/runner" "$work/runner.c"

# The synthetic table: the structures of the largest fixture over and over,
# each given its own handle, until 100 000, then an end-of-table structure.
python3 - "$fixtures/vmware-vm-128cpu.rsmb" "$work/synthetic-100k.rsmb" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
table = data[8:]
pieces, at = [], 0
while at + 4 <= len(table):
    length = table[at + 1]
    end = table.index(b"\0\0", at + length) + 2
    if table[at] != 127:
        pieces.append(table[at:end])
    at = end
out = bytearray()
for i in range(100000):
    p = bytearray(pieces[i % len(pieces)])
    p[2:4] = struct.pack("<H", i % 0xFEFF)
    out += p
out += bytes([127, 4]) + struct.pack("<H", 0xFEFF) + b"\0\0"
open(sys.argv[2], "wb").write(bytes([0, 3, 0, 0]) + struct.pack("<I", len(out)) + out)
PY

for rsmb in "$fixtures"/*.rsmb "$work/synthetic-100k.rsmb"; do
  name=$(basename "$rsmb" .rsmb)
  "$tool" --file "$rsmb" --dump-bin "$work/$name.bin" -q >/dev/null 2>&1 || true
done

python3 - "$tool" "$oracle" "$work/true" "$samples" "$runs" "$work" <<'PY'
import math, os, statistics, subprocess, sys
tool, oracle, floor, samples, runs, work = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5]), sys.argv[6]
runner = os.path.join(work, "runner")

def block(argv, n=None):
    """Mean CPU seconds over n (RUNS) processes, and the largest peak (KiB)."""
    out = subprocess.run([runner, str(n or runs)] + argv, capture_output=True, text=True, check=True).stdout
    cpu, peak = out.split()
    return float(cpu), int(peak)

def compare(a, b, n=None):
    """Median over the samples of A/B (CPU), of (A-floor)/(B-floor), and A's and B's peaks."""
    ratios, above, peaks_a, peaks_b, cpu_a, cpu_b = [], [], [], [], [], []
    block(a, n); block(b, n)
    for _ in range(samples):
        t, _ = block([floor], n)
        ca, pa = block(a, n)
        cb, pb = block(b, n)
        ratios.append(ca / cb)
        above.append((ca - t) / (cb - t) if cb > t else float("nan"))
        peaks_a.append(pa); peaks_b.append(pb); cpu_a.append(ca); cpu_b.append(cb)
    return (statistics.median(ratios), statistics.median(above), max(peaks_a) / max(peaks_b),
            statistics.median(cpu_a), statistics.median(cpu_b), max(peaks_a), max(peaks_b))

def big(name):
    """Fewer processes per sample for the synthetic table (about 100 ms each)."""
    return max(1, runs // 10) if name.startswith("synthetic") else None

names = sorted(f[:-4] for f in os.listdir(work) if f.endswith(".bin"))
modes = [("full", [], []), ("-t 17", ["-t", "17"], ["-t", "17"]), ("-q", ["-q"], ["-q"]),
         ("--json", ["--json"], [])]
floor_cpu = statistics.median(block([floor])[0] for _ in range(samples))
print(f"floor (static true): {floor_cpu * 1e3:.3f} ms cpu per process")
print(f"tool: {tool}\n{samples} samples of {runs} processes per command\n")
summary = {}
for label, ours, theirs in modes:
    print(f"== {label}")
    print(f"{'table':28} {'tool ms':>8} {'dmi ms':>8} {'cpu A/B':>8} {'above':>8} {'tool KiB':>9} {'dmi KiB':>9} {'rss A/B':>8}")
    rows = {}
    for name in names:
        dump = os.path.join(work, name + ".bin")
        a = [tool, "--from-dump", dump] + ours
        b = [oracle, "--from-dump", dump] + theirs
        r = compare(a, b, big(name))
        rows[name] = r
        print(f"{name:28} {r[3]*1e3:8.3f} {r[4]*1e3:8.3f} {r[0]:8.3f} {r[1]:8.3f} {r[5]:9d} {r[6]:9d} {r[2]:8.3f}")
    if label == "--json":
        for name in names:
            dump = os.path.join(work, name + ".bin")
            rows[name] = rows[name] + (compare([tool, "--from-dump", dump, "--json"], [tool, "--from-dump", dump], big(name))[0],)
    summary[label] = rows
    print()

def stats(values):
    values = [v for v in values if v == v and v > 0]
    geo = math.exp(sum(math.log(v) for v in values) / len(values))
    return f"{min(values):7.3f} {statistics.median(values):7.3f} {max(values):7.3f} {geo:7.3f}"

print("Ratios tool/dmidecode over the fixture tables (synthetic table apart):")
print(f"{'mode':8} {'measure':18} {'min':>7} {'median':>7} {'max':>7} {'geomean':>7}")
for label, rows in summary.items():
    real = [r for n, r in rows.items() if not n.startswith("synthetic")]
    print(f"{label:8} {'cpu':18} {stats([r[0] for r in real])}")
    print(f"{label:8} {'cpu above floor':18} {stats([r[1] for r in real])}")
    print(f"{label:8} {'peak rss':18} {stats([r[2] for r in real])}")
    if label == "--json":
        print(f"{label:8} {'cpu json/our text':18} {stats([r[7] for r in real])}")
print("\nSynthetic table of 100 000 structures:")
for label, rows in summary.items():
    r = rows["synthetic-100k"]
    extra = f"  json/our text {r[7]:.3f}" if label == "--json" else ""
    print(f"{label:8} cpu {r[0]:.3f}  above floor {r[1]:.3f}  peak rss {r[2]:.3f}{extra}")
PY
