#!/usr/bin/env python3
"""Runs README.md's jq recipes and its Python example on every fixture and
checks their answers against dmidecode's output of the fixture.

  readme_recipes.py --tool NIMRA_SMBIOS --readme README.md --fixtures DIR
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile


def block(readme, name):
    start = readme.index("<!-- %s -->\n" % name) + len("<!-- %s -->\n" % name)
    return readme[start:readme.index("<!-- end of %s -->" % name)]


def oracle(text):
    """dmidecode's structures: (type, {name: value}) from "\\tName: value" lines."""
    out = []
    for line in text.split("\n"):
        m = re.match(r"Handle 0x[0-9A-F]{4}, DMI type (\d+),", line)
        if m:
            out.append((int(m.group(1)), {}))
        elif out and line.startswith("\t") and not line.startswith("\t\t") and ": " in line:
            name, value = line[1:].split(": ", 1)
            out[-1][1].setdefault(name, value)
    return out


def expected(structures):
    of = lambda t: [f for (ty, f) in structures if ty == t]
    return [
        [f["UUID"] for f in of(1) if "UUID" in f],
        [f["Serial Number"] for f in of(1) if "Serial Number" in f],
        ["%s: %s" % (f["Locator"], f["Size"]) for f in of(17) if re.match(r"^[1-9][0-9]* [kMGT]?B$", f.get("Size", ""))],
        [f.get("Version", "null") for f in of(4)],
        ["%s %s" % (f["Version"], f["Release Date"]) for f in of(0) if "Version" in f],
    ]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tool", required=True)
    ap.add_argument("--readme", required=True)
    ap.add_argument("--fixtures", required=True)
    args = ap.parse_args()
    if not shutil.which("jq"):
        print("jq is not installed: skipped")
        return 77
    readme = open(args.readme, encoding="utf-8").read()
    recipes = [line.strip() for line in block(readme, "jq recipes").split("\n") if line.strip()]
    python = re.search(r"```python\n(.*?)```", block(readme, "python example"), re.S).group(1)
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        # "nimra-smbios" of the recipes is the tool under test.
        os.symlink(os.path.abspath(args.tool), os.path.join(tmp, "nimra-smbios"))
        env = dict(os.environ, PATH=tmp + os.pathsep + os.environ["PATH"])
        example = os.path.join(tmp, "example.py")
        open(example, "w").write(python)
        tables = os.path.join(args.fixtures, "tables")
        for name in sorted(f[:-5] for f in os.listdir(tables) if f.endswith(".rsmb")):
            path = os.path.join(tables, name + ".rsmb")
            want = expected(oracle(open(os.path.join(args.fixtures, "dmidecode", name + ".txt"),
                                        encoding="latin-1").read()))
            for recipe, lines in zip(recipes, want):
                p = subprocess.run(recipe.replace("machine.dump", path), shell=True, env=env,
                                   capture_output=True)
                got = p.stdout.decode("utf-8").split("\n")[:-1]
                if p.returncode != 0 or got != lines:
                    failures += 1
                    print("%s: %s\n  gave %r (status %d), dmidecode %r" % (name, recipe, got[:4], p.returncode, lines[:4]))
            p = subprocess.run([sys.executable, example, path], env=env, capture_output=True)
            sizes = len(want[2])
            if p.returncode != 0 or not p.stdout.decode().startswith("%d modules, " % sizes):
                failures += 1
                print("%s: the Python example gave %r %r" % (name, p.stdout[:200], p.stderr[-300:]))
    print("%d recipes and the Python example on every fixture: %d failed" % (len(recipes), failures))
    return 1 if failures or len(recipes) != 5 else 0


if __name__ == "__main__":
    sys.exit(main())
