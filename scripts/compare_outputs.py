#!/usr/bin/env python3
"""Runs two builds of nimra-smbios over every fixture in every mode and lists
where their output differs (standard output, standard error, exit status and
any file a mode writes).

    scripts/compare_outputs.py OLD_BINARY NEW_BINARY [--fixtures DIR] [--only SUBSTRING] [-v]

Each fixture is also served in the other input forms: a dmidecode dump
(made by OLD with --dump-bin), the kernel's DMI and smbios_entry_point pair,
a DMI file alone, a memory image with the entry point at F0000h, and standard
input. Exit status 0 when both builds agree everywhere, 1 otherwise.
"""

import argparse
import concurrent.futures
import difflib
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

KEYWORDS = ["bios", "system", "baseboard", "chassis", "processor", "memory", "cache", "connector", "slot"]
STRINGS = ["bios-vendor", "bios-version", "bios-release-date", "bios-revision", "firmware-revision",
           "system-manufacturer", "system-product-name", "system-version", "system-serial-number",
           "system-uuid", "system-sku-number", "system-family", "baseboard-manufacturer",
           "baseboard-product-name", "baseboard-version", "baseboard-serial-number", "baseboard-asset-tag",
           "chassis-manufacturer", "chassis-type", "chassis-version", "chassis-serial-number",
           "chassis-asset-tag", "processor-family", "processor-manufacturer", "processor-version",
           "processor-frequency"]


def run(binary, args, cwd, stdin_path=None, timeout=60):
    stdin = open(stdin_path, "rb") if stdin_path else subprocess.DEVNULL
    try:
        p = subprocess.run([binary] + args, cwd=cwd, stdin=stdin, capture_output=True, timeout=timeout)
        return p.returncode, p.stdout, p.stderr
    except subprocess.TimeoutExpired:
        return "timeout", b"", b""
    finally:
        if stdin_path:
            stdin.close()


def fix_checksum(ep, start, length, at):
    ep[at] = 0
    ep[at] = (-sum(ep[start:start + length])) & 0xFF


def with_address(ep, address):
    """The entry point with its table address changed and its checksums renewed."""
    ep = bytearray(ep)
    if ep[:5] == b"_SM3_":
        ep[0x10:0x18] = address.to_bytes(8, "little")
        fix_checksum(ep, 0, ep[6], 5)
    elif ep[:4] == b"_SM_":
        ep[0x18:0x1C] = address.to_bytes(4, "little")
        fix_checksum(ep, 0x10, 0x0F, 0x15)
        fix_checksum(ep, 0, ep[5], 4)
    return bytes(ep)


def entry_point_of(dump):
    if dump[:5] == b"_SM3_":
        return dump[:dump[6]]
    if dump[:4] == b"_SM_":
        return dump[:dump[5]]
    return dump[:0x0F]


def prepare(old, fixture, work):
    """The fixture's other forms, made once; returns the cases to run."""
    name = fixture.stem
    d = work / name
    d.mkdir(parents=True)
    rsmb = d / "table.rsmb"
    shutil.copyfile(fixture, rsmb)
    data = rsmb.read_bytes()
    table = data[8:]
    subprocess.run([old, "--file", str(rsmb), "-q", "--dump-bin", str(d / "dmi.bin")], capture_output=True)
    cases = []
    f = str(rsmb)
    handle = "0x%04X" % int.from_bytes(table[2:4], "little") if len(table) >= 4 else "0"
    base = [[], ["-q"], ["-u"], ["-qu"], ["--json"], ["-u", "--json"], ["-q", "--json"],
            ["-t", "4,7"], ["-t", "17", "--json"], ["-t", "1", "-q"], ["-H", handle], ["-H", handle, "--json"],
            ["--oem-string", "1"], ["--oem-string", "count"], ["--oem-string", "3", "--json"],
            ["--classes"], ["--classes", "--json"], ["--classes", "--type", "4,7"],
            ["--list"], ["--list", "--json"], ["--list", "--type", "17"], ["--hash"], ["--hash", "--json"],
            ["--identity"], ["--identity", "--json"], ["-s"]]
    base += [["-t", k] for k in KEYWORDS]
    base += [["-s", k] for k in STRINGS]
    base += [["-s", "system-uuid", "--json"]]
    for a in base:
        cases.append((name, "file", ["--file", f] + a, None, None))
    for a in (["--dump-bin", "OUT"], ["-q", "--dump-bin", "OUT"], ["--dump-bin", "OUT", "--json"],
              ["--save", "OUT"], ["--save", "OUT", "--list"], ["-q", "--save", "OUT"],
              ["--save", "OUT", "--json"], ["--identity", "--save", "OUT"]):
        cases.append((name, "file-writes", ["--file", f] + a, None, "OUT"))
    cases.append((name, "stdin", ["--file", "-"], f, None))
    cases.append((name, "stdin", ["--file", "-", "--list"], f, None))
    cases.append((name, "stdin", ["--file", "-", "--identity"], f, None))
    cases.append((name, "plain-name", [f, "-q"], None, None))

    dumpbin = d / "dmi.bin"
    if dumpbin.exists():
        db = str(dumpbin)
        for a in ([], ["-q"], ["-u"], ["--json"], ["--identity"], ["-s", "system-uuid"], ["--dump-bin", "OUT"]):
            cases.append((name, "from-dump", ["--from-dump", db] + a, None, "OUT" if "OUT" in a else None))
        for a in ([], ["-q"], ["--list"], ["--hash"], ["--classes"], ["--identity"], ["--json"]):
            cases.append((name, "file-dumpbin", ["--file", db] + a, None, None))
        cases.append((name, "stdin-dumpbin", ["--file", "-", "--list"], db, None))
        cases.append((name, "stdin-dumpbin", ["--file", "-", "-q"], db, None))

        ep = entry_point_of(dumpbin.read_bytes())
        kernel = d / "kernel"
        kernel.mkdir()
        (kernel / "DMI").write_bytes(table)
        (kernel / "smbios_entry_point").write_bytes(ep)
        alone = d / "alone"
        alone.mkdir()
        (alone / "DMI").write_bytes(table)
        for a in ([], ["-q"], ["--json"], ["--list"], ["--identity"], ["--hash"]):
            cases.append((name, "kernel-pair", ["--file", str(kernel / "DMI")] + a, None, None))
            cases.append((name, "kernel-alone", ["--file", str(alone / "DMI")] + a, None, None))
        cases.append((name, "kernel-ep", ["--file", str(kernel / "smbios_entry_point"), "--list"], None, None))

        # A memory image: the table at 1000h, the entry point at F0000h.
        image = bytearray(0x100000)
        image[0x1000:0x1000 + len(table)] = table[:0xEF000]
        moved = with_address(ep, 0x1000)
        image[0xF0000:0xF0000 + len(moved)] = moved
        (d / "memory.img").write_bytes(image)
        img = str(d / "memory.img")
        for a in ([], ["-q"], ["--json"]):
            cases.append((name, "dev-mem", ["-d", img] + a, None, None))
        for a in (["--list"], ["--hash"], ["--identity"]):
            cases.append((name, "image", ["--image", img] + a, None, None))
    return cases


def compare(old, new, case, work, verbose):
    name, kind, args, stdin, outfile = case
    results = []
    for binary, tag in ((old, "old"), (new, "new")):
        out = work / ("out-%s-%d.bin" % (tag, abs(hash(tuple(args))) % 10**12))
        real = [str(out) if a == "OUT" else a for a in args]
        if out.exists():
            out.unlink()
        rc, so, se = run(binary, real, work, stdin)
        written = out.read_bytes() if outfile and out.exists() else None
        # The output file's own name differs between the two runs.
        so = so.replace(str(out).encode(), b"OUT")
        se = se.replace(str(out).encode(), b"OUT")
        results.append((rc, so, se, written))
    (rc1, so1, se1, w1), (rc2, so2, se2, w2) = results
    diffs = []
    if rc1 != rc2:
        diffs.append("exit status %s -> %s" % (rc1, rc2))
    for label, a, b in (("stdout", so1, so2), ("stderr", se1, se2)):
        if a != b:
            lines = list(difflib.unified_diff(a.decode("utf-8", "replace").splitlines(),
                                              b.decode("utf-8", "replace").splitlines(), lineterm="", n=0))
            diffs.append("%s differs:\n    " % label + "\n    ".join(lines[2:2 + (40 if verbose else 6)]))
    if w1 != w2:
        diffs.append("written file differs (%s vs %s bytes)" % (None if w1 is None else len(w1),
                                                                None if w2 is None else len(w2)))
    return case, diffs


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("old")
    ap.add_argument("new")
    ap.add_argument("--fixtures", default=str(pathlib.Path(__file__).resolve().parents[2] / "shared/fixtures/tables"))
    ap.add_argument("--only", default="")
    ap.add_argument("-v", action="store_true")
    ap.add_argument("-j", type=int, default=os.cpu_count() or 2)
    args = ap.parse_args()
    old, new = os.path.abspath(args.old), os.path.abspath(args.new)
    fixtures = sorted(p for p in pathlib.Path(args.fixtures).glob("*.rsmb") if args.only in p.name)
    if not fixtures:
        sys.exit("no fixtures in %s" % args.fixtures)
    work = pathlib.Path(tempfile.mkdtemp(prefix="compare-outputs-"))
    try:
        cases = []
        for fixture in fixtures:
            cases += prepare(old, fixture, work)
        names = [f.stem for f in fixtures]
        for a, b in zip(names, names[1:] + names[:1]):
            for extra in ([], ["--json"]):
                cases.append((a, "diff", ["--diff", str(work / a / "table.rsmb"), str(work / b / "table.rsmb")] + extra,
                              None, None))
            cases.append((a, "diff", ["--diff", str(work / a / "table.rsmb"), str(work / a / "table.rsmb")], None, None))
        cases.append(("-", "sample", ["--sample"], None, None))
        cases.append(("-", "sample", ["--sample", "--classes"], None, None))
        cases.append(("-", "sample", ["--sample", "--list", "--json"], None, None))
        cases.append(("-", "help", ["--help"], None, None))
        cases.append(("-", "usage", ["-t", "foo"], None, None))
        differing = {}
        with concurrent.futures.ThreadPoolExecutor(args.j) as pool:
            for case, diffs in pool.map(lambda c: compare(old, new, c, work, args.v), cases):
                if diffs:
                    differing.setdefault(case[1], []).append((case, diffs))
        total = sum(len(v) for v in differing.values())
        for kind, items in sorted(differing.items()):
            print("== %s: %d case(s) differ" % (kind, len(items)))
            for (name, _, a, _, _), diffs in items[: (len(items) if args.v else 3)]:
                shown = " ".join(x.replace(str(work) + "/", "") for x in a)
                print("  %s: nimra-smbios %s" % (name, shown))
                for d in diffs:
                    print("    " + d)
        print("%d cases, %d differ" % (len(cases), total))
        return 1 if total else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
