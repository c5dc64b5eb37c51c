#!/usr/bin/env python3
"""The Windows tool under Wine prints exactly what the Linux tool prints.

  same_output.py --windows EXE --linux TOOL --wine WINE_RUN --fixtures DIR

Runs both on every fixture (from the fixtures' folder, with relative names, so
the file names they print agree) in each output mode, and compares standard
output, standard error, the exit status and any file written byte for byte.
Exits 77 (skipped) when the Linux tool is not built, 1 on any difference.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

MODES = [[], ["-u"], ["-q", "-t", "memory"], ["--json"], ["-u", "--json"], ["-s", "system-uuid"],
         ["--oem-string", "count"], ["--classes"], ["--classes", "--json"], ["--list"], ["--hash"],
         ["--dump-bin", "OUT"]]


def run(argv, cwd):
    p = subprocess.run(argv, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return p.returncode, p.stdout, p.stderr


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--windows", required=True)
    ap.add_argument("--linux", required=True)
    ap.add_argument("--wine", required=True)
    ap.add_argument("--fixtures", required=True)
    args = ap.parse_args()
    if not os.access(args.linux, os.X_OK):
        print("the Linux tool %s is not built: skipped" % args.linux)
        return 77
    # One wine server for all runs (each would start its own otherwise), in the
    # prefix wine-run uses, stopped at the end. The first run starts Wine's
    # services, which keep the streams they inherit: it gets none.
    # A run's shared prefix (NIMRA_WINE_SHARED) already has a persistent
    # server, which the run stops.
    # wine-run's own default for the kind of prefix (wine64-run: a 64-bit one).
    os.environ.setdefault("WINEPREFIX", "/tmp/nimra-wineprefix64" if args.wine.endswith("wine64-run")
                          else "/tmp/nimra-wineprefix")
    quiet = {"stdin": subprocess.DEVNULL, "stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
    subprocess.run([args.wine, args.windows, "--version"], **quiet)
    if os.environ.get("NIMRA_WINE_SHARED"):
        return compare_all(args)
    subprocess.run(["wineserver", "-p"], **quiet)
    try:
        return compare_all(args)
    finally:
        subprocess.run(["wineserver", "-k"], **quiet)


def compare_all(args):
    tables = os.path.join(args.fixtures, "tables")
    names = sorted(f for f in os.listdir(tables) if f.endswith(".rsmb"))
    compared = differing = 0
    with tempfile.TemporaryDirectory() as tmp:
        for name in names:
            # Both run in a folder of their own holding the fixture.
            dirs = {}
            for side in ("linux", "windows"):
                dirs[side] = os.path.join(tmp, side)
                os.makedirs(dirs[side], exist_ok=True)
                shutil.copyfile(os.path.join(tables, name), os.path.join(dirs[side], name))
            for mode in MODES:
                argv = ["--file", name] + mode
                linux = run([args.linux] + argv, dirs["linux"])
                windows = run([args.wine, args.windows] + argv, dirs["windows"])
                compared += 1
                label = "%s %s" % (name, " ".join(mode) or "(full)")
                if linux != windows:
                    differing += 1
                    what = [k for k, a, b in zip(("status", "stdout", "stderr"), linux, windows) if a != b]
                    print("%s: %s differ" % (label, ", ".join(what)))
                if "OUT" in mode:
                    files = [open(os.path.join(dirs[s], "OUT"), "rb").read() if os.path.exists(os.path.join(dirs[s], "OUT"))
                             else None for s in ("linux", "windows")]
                    if files[0] != files[1] or files[0] is None:
                        differing += 1
                        print("%s: the files written differ" % label)
                    for s in ("linux", "windows"):
                        if os.path.exists(os.path.join(dirs[s], "OUT")):
                            os.remove(os.path.join(dirs[s], "OUT"))
            for side in dirs.values():
                os.remove(os.path.join(side, name))
    print("%d runs compared, %d differ" % (compared, differing))
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
