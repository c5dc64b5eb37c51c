#!/usr/bin/env python3
"""Validates nimra-smbios --json of every fixture against its JSON Schema.

  json_schema.py --tool NIMRA_SMBIOS --schema SCHEMA --fixtures DIR

Modes: the full described view, -u, -q -t 17, -s system-uuid, --oem-string
count, --dump-bin, --identity, and --diff of each fixture against the next. Exits 1 on any document that does not parse or validate.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

import jsonschema


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tool", required=True)
    ap.add_argument("--schema", required=True)
    ap.add_argument("--fixtures", required=True)
    args = ap.parse_args()
    schema = json.load(open(args.schema))
    validator = jsonschema.Draft202012Validator(schema)
    jsonschema.Draft202012Validator.check_schema(schema)
    tables = os.path.join(args.fixtures, "tables")
    failures = documents = 0
    with tempfile.TemporaryDirectory() as tmp:
        names = sorted(f for f in os.listdir(tables) if f.endswith(".rsmb"))
        for index, name in enumerate(names):
            path = os.path.join(tables, name)
            following = os.path.join(tables, names[(index + 1) % len(names)])
            for extra in ([], ["-u"], ["-q", "-t", "17"], ["-s", "system-uuid"], ["--oem-string", "count"],
                          ["--dump-bin", os.path.join(tmp, "out.bin")], ["--identity"], ["--diff", path, following]):
                source = [] if extra[:1] == ["--diff"] else ["--file", path]
                p = subprocess.run([args.tool] + source + ["--json"] + extra, stdout=subprocess.PIPE)
                documents += 1
                label = "%s %s" % (name, " ".join(extra) or "(full)")
                try:
                    doc = json.loads(p.stdout.decode("utf-8"))
                except (UnicodeDecodeError, json.JSONDecodeError) as e:
                    print("%s: no JSON document: %s" % (label, e))
                    failures += 1
                    continue
                errors = sorted(validator.iter_errors(doc), key=lambda e: list(e.path))
                if errors:
                    failures += 1
                    print("%s: %s at %s" % (label, errors[0].message[:300], list(errors[0].path)))
    print("%d documents, %d invalid" % (documents, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
