#!/usr/bin/env python3
"""Validates nimra-smbios --json of every fixture against its JSON Schema.

  json_schema.py --tool NIMRA_SMBIOS --schema SCHEMA --fixtures DIR

Each fixture's JSON also rebuilds its text form line for line.
Modes: the full described view, -u, -q -t 17, -t 4, -H 0x0100, -s
system-uuid, --oem-string count, --dump-bin, --classes, --list, --hash,
--identity, --summary, and --diff of each fixture against the next. Exits 1
on any document that does not parse or validate.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

import jsonschema


def text_of(doc):
    """The text form's structure lines rebuilt from a described JSON document
    (trailing spaces dropped: JSON does not tell "Name:" from "Name: ")."""
    lines = []

    def field(f, depth):
        if f["name"] or f["text"]:
            lines.append("\t" * depth + f["name"] + (":" if f["name"] else "") +
                         (" " if f["name"] and f["text"] else "") + f["text"])
        lines.extend("\t" * (depth + 1) + item for item in f.get("items", []))
        for child in f.get("children", []):
            field(child, depth + 1)

    for s in doc["structures"]:
        lines.append("Handle %s, DMI type %d, %d bytes" % (s["handleHex"], s["type"], s["length"]))
        if s.get("truncated"):
            lines.append("\t<TRUNCATED>")
        for section in s["sections"]:
            lines.append(section["title"])
            for f in section["fields"]:
                field(f, 1)
        lines.append("")
    return [line.rstrip(" ") for line in lines]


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
            for extra in ([], ["-u"], ["-q", "-t", "17"], ["-t", "4"], ["-H", "0x0100"], ["-s", "system-uuid"],
                          ["--oem-string", "count"], ["--dump-bin", os.path.join(tmp, "out.bin")], ["--classes"],
                          ["--list"], ["--hash"], ["--identity"], ["--summary"], ["--diff", path, following]):
                source = [] if extra[:1] == ["--diff"] else ["--file", path]
                p = subprocess.run([args.tool] + source + ["--json"] + extra, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE)
                if extra == ["--hash"] and p.returncode == 1 and not p.stdout:
                    continue  # a table without the fingerprint's pieces: an error line, no document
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
                    best = jsonschema.exceptions.best_match(errors)
                    print("%s: %s at %s" % (label, best.message[:300], list(best.absolute_path)))
            # The JSON carries everything the text shows, in the same order.
            text = subprocess.run([args.tool, "--file", path], stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL).stdout.decode("latin-1")
            doc = json.loads(subprocess.run([args.tool, "--file", path, "--json"], stdout=subprocess.PIPE).stdout)
            start = text.find("\nHandle 0x")
            expected = [line.rstrip(" ") for line in text[start + 1:].split("\n")[:-1]] if start >= 0 else []
            rebuilt = [line.encode("utf-8").decode("latin-1") for line in text_of(doc)]
            documents += 1
            if rebuilt != expected:
                failures += 1
                first = next((i for i, (a, b) in enumerate(zip(rebuilt, expected)) if a != b),
                             min(len(rebuilt), len(expected)))
                print("%s: the JSON's fields differ from the text at line %d: %r against %r"
                      % (name, first, rebuilt[first:first + 1], expected[first:first + 1]))
    print("%d documents, %d invalid" % (documents, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
