#!/usr/bin/env python3
"""Writes a consumer project from README.md's fenced cmake, cpp and c snippets,
or runs its examples for other languages.

readme_snippets.py README OUT MODE
  MODE subdirectory: the CMake snippet as written (add_subdirectory of the tree,
                     which OUT/nimra-hardware-api links to)
  MODE package:      its add_subdirectory line replaced by the find_package it names
OUT/CMakeLists.txt holds the CMake snippets; OUT/app.cpp and OUT/host.c hold each
C++ and C snippet as a function (includes moved to the top) and a main that runs
them all, each failure caught: the point is that they compile, link and load.

readme_snippets.py README OUT other-languages LIBRARY DUMP TOOL
  runs the Python ctypes example (between <!-- ctypes example --> and its end
  marker) on LIBRARY and DUMP, and checks the machine ID and kind it prints
  against TOOL --identity --json of DUMP; compiles the C# P/Invoke declarations
  (<!-- pinvoke declarations -->) where mcs, csc or dotnet is installed.
"""
import json
import re
import shutil
import subprocess
import sys
from pathlib import Path

readme, out, mode = Path(sys.argv[1]), Path(sys.argv[2]), sys.argv[3]


def marked(text, name, lang):
    """The fenced LANG block between <!-- NAME --> and <!-- end of NAME -->."""
    start, end = text.find(f"<!-- {name} -->\n"), text.find(f"<!-- end of {name} -->")
    if start < 0 or end < start:
        sys.exit(f"README.md has no block marked {name}")
    m = re.search(rf"```{lang}\n(.*?)```", text[start:end], re.S)
    if not m:
        sys.exit(f"README.md's {name} holds no ```{lang} block")
    return m.group(1)


def other_languages(library, dump, tool):
    text = readme.read_text()
    out.mkdir(parents=True, exist_ok=True)
    script = out / "identity.py"
    script.write_text(marked(text, "ctypes example", "python"))
    ran = subprocess.run([sys.executable, str(script), library, dump], capture_output=True, text=True, timeout=120)
    if ran.returncode != 0:
        sys.exit(f"the ctypes example failed ({ran.returncode}):\n{ran.stdout}{ran.stderr}")
    doc = json.loads(subprocess.run([tool, "--file", dump, "--identity", "--json"], capture_output=True, text=True,
                                    check=True).stdout)
    lines = ran.stdout.splitlines()
    expected = [f"machine ID: {doc['machineId'] or 'none (%s)' % doc['machineIdReason']}",
                f"kind: {doc['kind']}" + (f" ({doc['virtualMachine']})" if doc["virtualMachine"] else "")]
    if lines[:2] != expected or len(lines) != 2 + sum(c["stable"] for c in doc["components"]):
        sys.exit("the ctypes example printed:\n" + ran.stdout + "expected it to start with:\n" + "\n".join(expected))
    print("ctypes example: the tool's machine ID and kind")

    source = out / "Nimra.cs"
    source.write_text(marked(text, "pinvoke declarations", "csharp"))
    for compiler in ("mcs", "csc"):
        if shutil.which(compiler):
            command = [compiler, "-nologo", "-target:library", f"-out:{out / 'Nimra.dll'}", str(source)]
            break
    else:
        if not shutil.which("dotnet"):
            print("P/Invoke declarations: no C# compiler (mcs, csc, dotnet) installed, not compiled")
            return
        (out / "Nimra.csproj").write_text(
            '<Project Sdk="Microsoft.NET.Sdk"><PropertyGroup><TargetFramework>netstandard2.0</TargetFramework>'
            "<LangVersion>latest</LangVersion></PropertyGroup></Project>\n")
        command = ["dotnet", "build", str(out / "Nimra.csproj"), "-nologo", "-o", str(out / "bin")]
    built = subprocess.run(command, capture_output=True, text=True, timeout=600)
    if built.returncode != 0:
        sys.exit(f"the P/Invoke declarations do not compile ({' '.join(command)}):\n{built.stdout}{built.stderr}")
    print(f"P/Invoke declarations: compiled with {command[0]}")


if mode == "other-languages":
    other_languages(*sys.argv[4:7])
    sys.exit(0)
blocks = {"cmake": [], "cpp": [], "c": []}
for m in re.finditer(r"^( *)```(cmake|cpp|c)\n(.*?)^\1```$", readme.read_text(), re.M | re.S):
    indent = len(m.group(1))
    lines = [l[indent:] for l in m.group(3).splitlines()]
    blocks[m.group(2)].append(lines)
# Code in an indented block would escape the build: it must be fenced.
in_fence = False
for number, line in enumerate(readme.read_text().splitlines(), 1):
    if line.lstrip().startswith("```"):
        in_fence = not in_fence
    elif not in_fence and line.startswith("    ") and (
            line.rstrip().endswith(";") or line.lstrip().startswith("#include") or "target_link_libraries(" in line):
        sys.exit(f"README.md:{number}: code outside a ```c, ```cpp or ```cmake block: {line.strip()}")
for lang, found in blocks.items():
    if not found:
        sys.exit(f"README.md has no {lang} snippet")

out.mkdir(parents=True, exist_ok=True)
cmake = "\n".join("\n".join(b) for b in blocks["cmake"])
if mode == "package":
    cmake, n = re.subn(r"^add_subdirectory\(nimra-hardware-api\)\s*# or: (find_package\([^)]*\))",
                       r"\1", cmake, flags=re.M)
    if n != 1:
        sys.exit("the CMake snippet names no find_package beside its add_subdirectory")
(out / "CMakeLists.txt").write_text(
    "cmake_minimum_required(VERSION 3.20)\nproject(readme_consumer C CXX)\n"
    "set(CMAKE_CXX_STANDARD 20)\nset(CMAKE_CXX_STANDARD_REQUIRED ON)\n" + cmake + "\n")


def program(snippets, prelude, call, main_head, main_tail):
    includes, bodies = list(prelude), []
    for i, lines in enumerate(snippets):
        body = []
        for line in lines:
            (includes if line.startswith("#include") else body).append(line)
        bodies.append(f"static void readme_snippet_{i}(void) {{\n" + "\n".join("    " + l for l in body) + "\n}\n")
    calls = "".join(call.format(i) for i in range(len(snippets)))
    return "\n".join(dict.fromkeys(includes)) + "\n\n" + "\n".join(bodies) + main_head + calls + main_tail


(out / "app.cpp").write_text(program(
    blocks["cpp"],
    ["#include <cstdint>", "#include <exception>", "#include <filesystem>", "#include <iostream>",
     "#include <span>", "#include <string>", "#include <vector>"],
    "    try {{ readme_snippet_{0}(); }} catch (const std::exception& e) {{ std::cout << \"snippet {0}: \" << e.what() << \"\\n\"; }}\n",
    "int main() {\n", "    std::cout << \"app ran\\n\";\n}\n"))
(out / "host.c").write_text(program(
    blocks["c"],
    ["#include <stdint.h>", "#include <stdio.h>", "#include \"hardware_api/hardware_api.h\""],
    "    readme_snippet_{0}();\n",
    "int main(void) {\n", "    puts(\"host ran\");\n    return 0;\n}\n"))
