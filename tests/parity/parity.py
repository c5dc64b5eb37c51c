#!/usr/bin/env python3
"""Compares nimra-smbios with dmidecode 3.4 on every fixture, line by line.

  parity.py --tool NIMRA_SMBIOS --dev DESCRIBE_DEV --fixtures DIR [--verbose]

Each fixture is converted to a --dump-bin image (describe_dev --bin) and to a
1 MiB memory image with the entry point at F0000h; both programs then run on
them with: no option, -t N for every type 0-20, -t KEYWORD, -s KEYWORD, -u, -q,
--oem-string, -H, and -d on the image (with --dump-bin, compared byte for byte).
The first line of each output names the program and is skipped. A differing
line is accepted only when expected_differences.py lists it (a pending type or
a newer-standard line). Prints a line per fixture and case with differences,
then the totals; exits 1 on any unaccepted difference.
"""
import argparse
import difflib
import os
import re
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import expected_differences as expected  # noqa: E402

DMIDECODE = "/usr/sbin/dmidecode"
TYPE_KEYWORDS = {"bios": {0, 13}, "system": {1, 12, 15, 23, 32}, "baseboard": {2, 10, 41}, "chassis": {3},
                 "processor": {4}, "memory": {5, 6, 16, 17}, "cache": {7}, "connector": {8}, "slot": {9}}
STRING_KEYWORDS = {
    "bios-vendor": 0, "bios-version": 0, "bios-release-date": 0, "bios-revision": 0, "firmware-revision": 0,
    "system-manufacturer": 1, "system-product-name": 1, "system-version": 1, "system-serial-number": 1,
    "system-uuid": 1, "system-sku-number": 1, "system-family": 1,
    "baseboard-manufacturer": 2, "baseboard-product-name": 2, "baseboard-version": 2,
    "baseboard-serial-number": 2, "baseboard-asset-tag": 2,
    "chassis-manufacturer": 3, "chassis-type": 3, "chassis-version": 3, "chassis-serial-number": 3,
    "chassis-asset-tag": 3,
    "processor-family": 4, "processor-manufacturer": 4, "processor-version": 4, "processor-frequency": 4,
}
HANDLE_LINE = re.compile(r"^Handle 0x[0-9A-F]{4}, DMI type (\d+), \d+ bytes$")
NEWER = {(t, o, n) for (t, o, n, _reason) in expected.NEWER_STANDARD}


def run(argv, cwd):
    p = subprocess.run(argv, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return p.stdout.decode("latin-1"), p.stderr.decode("latin-1")


def memory_image(dump_bin, path):
    """A 1 MiB image: the entry point at F0000h, its table at E0000h."""
    data = open(dump_bin, "rb").read()
    ep, table = bytearray(data[:0x20]), data[0x20:]
    image = bytearray(0x100000)
    if ep[:5] == b"_SM3_":
        ep = ep[:ep[6]]
        struct.pack_into("<Q", ep, 0x10, 0xE0000)
        ep[5] = 0
        ep[5] = -sum(ep) & 0xFF
    else:
        ep = ep[:ep[5]]
        struct.pack_into("<I", ep, 0x18, 0xE0000)
        ep[0x15] = 0
        ep[0x15] = -sum(ep[0x10:0x1F]) & 0xFF
        ep[4] = 0
        ep[4] = -sum(ep) & 0xFF
    image[0xF0000:0xF0000 + len(ep)] = ep
    image[0xE0000:0xE0000 + len(table)] = table[:0x10000]
    open(path, "wb").write(image)


def titles_of(text, titles):
    """Adds the title line after each handle line of a full output to titles (title -> type)."""
    lines = text.split("\n")
    for i, line in enumerate(lines[:-1]):
        m = HANDLE_LINE.match(line)
        if m and lines[i + 1] and not lines[i + 1].startswith("\t") and \
                lines[i + 1] not in ("OEM-specific Type", "Unknown Type"):
            titles.setdefault(lines[i + 1], int(m.group(1)))


def types_of(lines, titles):
    """The structure type each line belongs to: after a handle line, or (-q
    output) after a title line of a known structure; None before either."""
    out, current = [], None
    by_title = not any(HANDLE_LINE.match(line) for line in lines)
    for line in lines:
        m = HANDLE_LINE.match(line)
        if m:
            current = int(m.group(1))
        elif by_title and line and not line.startswith("\t") and line in titles:
            current = titles[line]
        out.append(current)
    return out


class Tally:
    def __init__(self):
        self.compared = 0
        self.pending = 0
        self.newer = 0
        self.unexpected = 0
        self.matching_pending = set()
        self.differing_pending = set()
        self.reports = []


def compare(tally, label, oracle, ours, case_types, verbose, titles):
    """Compares two outputs line by line (stdout after its first line, then stderr)."""
    o_out, o_err = oracle
    n_out, n_err = ours
    o_lines = o_out.split("\n")[1:] + ["<stderr>"] + o_err.split("\n")
    n_lines = n_out.split("\n")[1:] + ["<stderr>"] + n_err.split("\n")
    tally.compared += len(o_lines)
    pending = newer = unexpected = 0
    shown = []
    differing_types = set()

    def segments(lines):
        """The lines split at handle lines: [(first index, lines)]."""
        out = [(0, [])]
        for i, line in enumerate(lines):
            if HANDLE_LINE.match(line):
                out.append((i, []))
            out[-1][1].append(line)
        return out

    o_seg, n_seg = segments(o_lines), segments(n_lines)
    if [s[1][0] for s in o_seg[1:]] == [s[1][0] for s in n_seg[1:]]:
        # The same structures in the same order: compare them pairwise.
        pairs = [(o[1], n[1]) for o, n in zip(o_seg, n_seg)]
    else:
        pairs = [(o_lines, n_lines)]
    for o_part, n_part in pairs:
        o_types, n_types = types_of(o_part, titles), types_of(n_part, titles)
        matcher = difflib.SequenceMatcher(None, o_part, n_part, autojunk=False)
        for tag, i1, i2, j1, j2 in matcher.get_opcodes():
            if tag == "equal":
                continue
            for k in range(max(i2 - i1, j2 - j1)):
                o = o_part[i1 + k] if i1 + k < i2 else None
                n = n_part[j1 + k] if j1 + k < j2 else None
                t = o_types[i1 + k] if o is not None else n_types[j1 + k]
                if t is None and case_types is not None and len(case_types) == 1:
                    t = next(iter(case_types))
                if t is not None:
                    differing_types.add(t)
                if (t, o, n) in NEWER or t in expected.NEWER_STANDARD_TYPES:
                    newer += 1
                elif t is not None and t in expected.PENDING_TYPES:
                    pending += 1
                elif t is None and case_types and (case_types & expected.PENDING_TYPES):
                    pending += 1
                else:
                    unexpected += 1
                    shown.append("    oracle: %r\n    ours:   %r" % (o, n))
    tally.pending += pending
    tally.newer += newer
    tally.unexpected += unexpected
    tally.differing_pending |= differing_types & expected.PENDING_TYPES
    if pending or newer or unexpected:
        tally.reports.append("%s: %d lines, %d pending, %d newer-standard, %d unexpected"
                             % (label, len(o_lines), pending, newer, unexpected))
        if unexpected:
            tally.reports.extend(shown[:8] if not verbose else shown)


def fixture_types(dev, path):
    out, _ = run([dev, path], None)
    return {int(m.group(1)) for m in map(HANDLE_LINE.match, out.split("\n")) if m}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tool", required=True)
    ap.add_argument("--dev", required=True)
    ap.add_argument("--fixtures", required=True)
    ap.add_argument("--verbose", action="store_true")
    args = ap.parse_args()
    if not os.access(DMIDECODE, os.X_OK):
        print("dmidecode not installed: skipped")
        return 0
    tool, dev = os.path.abspath(args.tool), os.path.abspath(args.dev)
    tables = os.path.join(args.fixtures, "tables")
    names = sorted(f[:-5] for f in os.listdir(tables) if f.endswith(".rsmb"))
    tally = Tally()
    present_types = set()
    with tempfile.TemporaryDirectory() as tmp:
        ours_dir, oracle_dir = os.path.join(tmp, "ours"), os.path.join(tmp, "oracle")
        os.mkdir(ours_dir)
        os.mkdir(oracle_dir)
        for name in names:
            rsmb = os.path.join(tables, name + ".rsmb")
            bin_name, img_name = name + ".bin", name + ".img"
            for d in (ours_dir, oracle_dir):
                run([dev, rsmb, "--bin", os.path.join(d, bin_name)], None)
                memory_image(os.path.join(d, bin_name), os.path.join(d, img_name))
            types = fixture_types(dev, rsmb)
            present_types |= types
            titles = {}
            for argv in ([DMIDECODE, "--from-dump", bin_name], [tool, "--from-dump", bin_name]):
                titles_of(run(argv, oracle_dir if argv[0] == DMIDECODE else ours_dir)[0], titles)
            cases = [([], set(types))]
            cases += [(["-t", str(t)], {t}) for t in range(21)]
            cases += [(["-t", k], v) for k, v in TYPE_KEYWORDS.items()]
            cases += [(["-s", k], {t}) for k, t in STRING_KEYWORDS.items()]
            cases += [(["-u"], set()), (["-q"], set(types)), (["-u", "-q"], set()),
                      (["--oem-string", "1"], set()), (["--oem-string", "count"], set()),
                      (["-H", "0x0000"], set(types))]
            for extra, case_types in cases:
                label = "%s %s" % (name, " ".join(extra) or "(full)")
                oracle = run([DMIDECODE, "--from-dump", bin_name] + extra, oracle_dir)
                ours = run([tool, "--from-dump", bin_name] + extra, ours_dir)
                compare(tally, label, oracle, ours, case_types, args.verbose, titles)
            # The library's dump form gives the same as the dump, source line apart.
            via_file = run([tool, "--file", rsmb], ours_dir)
            via_dump = run([tool, "--from-dump", bin_name], ours_dir)
            fixed = via_file[0].replace("from file %s." % rsmb, "from file %s." % bin_name, 1)
            compare(tally, "%s --file (against --from-dump)" % name, via_dump, (fixed, via_file[1]), set(), args.verbose, titles)
            # -d on the memory image, and --dump-bin from it.
            for extra, case_types in [([], set(types)), (["-t", "4"], {4}), (["-q"], set(types))] + \
                    [(["-t", k], v) for k, v in TYPE_KEYWORDS.items()]:
                oracle = run([DMIDECODE, "-d", img_name] + extra, oracle_dir)
                ours = run([tool, "-d", img_name] + extra, ours_dir)
                compare(tally, "%s -d %s" % (name, " ".join(extra) or "(full)"), oracle, ours, case_types, args.verbose, titles)
            oracle = run([DMIDECODE, "-d", img_name, "--dump-bin", "out.bin"], oracle_dir)
            ours = run([tool, "-d", img_name, "--dump-bin", "out.bin"], ours_dir)
            compare(tally, "%s -d --dump-bin" % name, oracle, ours, set(), args.verbose, titles)
            ours_file = run([tool, "--file", rsmb, "--dump-bin", "file.bin", "-q"], ours_dir)
            expected_bytes = open(os.path.join(oracle_dir, "out.bin"), "rb").read()
            for what, path in (("-d", "out.bin"), ("--file", "file.bin")):
                tally.compared += 1
                got = open(os.path.join(ours_dir, path), "rb").read() if os.path.exists(os.path.join(ours_dir, path)) else b""
                if got != expected_bytes:
                    tally.unexpected += 1
                    tally.reports.append("%s %s --dump-bin: bytes differ from dmidecode's (%d against %d bytes)"
                                         % (name, what, len(got), len(expected_bytes)))
            for d in (ours_dir, oracle_dir):
                for f in ("out.bin", "file.bin"):
                    if os.path.exists(os.path.join(d, f)):
                        os.remove(os.path.join(d, f))
    for line in tally.reports:
        print(line)
    # A pending type that now matches everywhere leaves the list.
    done = sorted((present_types & expected.PENDING_TYPES) - tally.differing_pending)
    print("compared lines: %d; differing: %d pending-type, %d newer-standard (%d listed kinds), %d unexpected"
          % (tally.compared, tally.pending, tally.newer,
             len(expected.NEWER_STANDARD) + len(expected.NEWER_STANDARD_TYPES), tally.unexpected))
    for t, reason in sorted(expected.NEWER_STANDARD_TYPES.items()):
        print("  newer standard, type %d: %s" % (t, reason))
    for t, o, n, reason in expected.NEWER_STANDARD:
        print("  newer standard, type %d: %r for %r: %s" % (t, n, o, reason))
    if args.verbose:
        print("pending types with differences: %s" % sorted(tally.differing_pending))
    if done:
        print("types now matching dmidecode on every fixture, to remove from PENDING_TYPES in "
              "tests/parity/expected_differences.py: %s" % ", ".join(map(str, done)))
    return 1 if tally.unexpected or done else 0


if __name__ == "__main__":
    sys.exit(main())
