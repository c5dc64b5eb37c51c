#!/usr/bin/env python3
"""Writes a consumer project from README.md's fenced cmake, cpp and c snippets.

readme_snippets.py README OUT MODE
  MODE subdirectory: the CMake snippet as written (add_subdirectory of the tree,
                     which OUT/nimra-hardware-api links to)
  MODE package:      its add_subdirectory line replaced by the find_package it names
OUT/CMakeLists.txt holds the CMake snippets; OUT/app.cpp and OUT/host.c hold each
C++ and C snippet as a function (includes moved to the top) and a main that runs
them all, each failure caught: the point is that they compile, link and load.
"""
import re
import sys
from pathlib import Path

readme, out, mode = Path(sys.argv[1]), Path(sys.argv[2]), sys.argv[3]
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
