#!/usr/bin/env python3
"""scripts/tidy-units on a few small sources made to clash: files that cannot share a unit end up
apart, no file is left out, findings in a source and in a header are reported at their line, and
a file that does not compile fails the run without hiding the others' findings."""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.path.join(HERE, "..", "..", "scripts", "tidy-units")

SOURCES = {
    # Two files of one folder, each with a helper of its own under the same name.
    "src/a/one.cpp": '#include "b/shared.h"\nnamespace {\nint helper() { return 1; }\n}\nint one() { return helper(); }\n',
    "src/a/two.cpp": "namespace {\nint helper() { return 2; }\n}\nint two() { return helper(); }\n",
    # A folder after it with the same name again.
    "src/b/three.cpp": "namespace {\nint helper() { return 3; }\n}\nint three() { return helper(); }\n",
    "src/b/four.cpp": '#include "b/shared.h"\n#include <utility>\n#include <vector>\n'
    "std::size_t four(std::vector<int> v) {\n    std::vector<int> w = std::move(v);\n"
    "    return v.size() + w.size();\n}\n",
    "src/b/five.cpp": "int five() { return 5; }\n",
    "src/b/shared.h": "#pragma once\n#include <string>\n"
    "inline std::size_t lengthOf(std::string s) { return s.size(); }\n",
}
BROKEN = {"src/c/broken.cpp": "int broken() { return missing(); }\n"}

CONFIG = """Checks: '-*,bugprone-use-after-move,performance-unnecessary-value-param'
WarningsAsErrors: '*'
HeaderFilterRegex: 'src/'
"""


def run(root, sources):
    for rel, text in sources.items():
        os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
        with open(os.path.join(root, rel), "w") as out:
            out.write(text)
    build = os.path.join(root, "build")
    os.makedirs(build, exist_ok=True)
    cpps = sorted(os.path.join(root, rel) for rel in sources if rel.endswith(".cpp"))
    db = [{"directory": build, "file": f,
           "command": f"c++ -std=c++20 -I{root}/src -o CMakeFiles/t.dir/{os.path.relpath(f, root)}.o -c {f}"}
          for f in cpps]
    with open(os.path.join(build, "compile_commands.json"), "w") as out:
        json.dump(db, out)
    log = os.path.join(build, "clang-tidy.log")
    status = subprocess.run([sys.executable, TOOL, build, log, "2", *cpps], cwd=root).returncode
    text = open(log).read()
    units = [line.split(" file(s): ")[1].rsplit(" (", 1)[0].split() for line in text.splitlines()
             if line.startswith("== ")]
    return status, text, units, [os.path.relpath(f, root) for f in cpps]


def expect(ok, what):
    if not ok:
        print(f"FAILED: {what}", file=sys.stderr)
        sys.exit(1)


def main():
    if shutil.which("clang-tidy") is None:
        print("clang-tidy is not installed")
        return 77
    with tempfile.TemporaryDirectory() as root:
        with open(os.path.join(root, ".clang-tidy"), "w") as out:
            out.write(CONFIG)
        for sources, compiles in ((SOURCES, True), ({**SOURCES, **BROKEN}, False)):
            status, log, units, files = run(root, sources)
            where = "with a broken file" if not compiles else "all compiling"
            placed = sorted(f for unit in units for f in unit)
            expect(placed == sorted(files), f"{where}: each file in exactly one unit, got {units}")
            expect(not any({"src/a/one.cpp", "src/a/two.cpp"} <= set(u) for u in units),
                   f"{where}: one.cpp and two.cpp apart, got {units}")
            expect(not any({"src/a/one.cpp", "src/b/three.cpp"} <= set(u) for u in units),
                   f"{where}: one.cpp and three.cpp apart, got {units}")
            expect(any(len(u) > 1 for u in units), f"{where}: some files share a unit, got {units}")
            expect(re.search(r"/src/b/four\.cpp:6:12: error: 'v' used after it was moved", log),
                   f"{where}: the finding in four.cpp at its line and column\n{log}")
            expect(re.search(r"/src/b/shared\.h:3:41: error: the parameter 's' is copied", log),
                   f"{where}: the finding in shared.h at its line and column\n{log}")
            if compiles:
                expect(status == 0 and "[clang-diagnostic-error]" not in log,
                       f"{where}: every unit compiled (status {status})\n{log}")
            else:
                expect(status == 1, f"{where}: status 1, got {status}")
                expect(re.search(r"/src/c/broken\.cpp:1:23: error: use of undeclared identifier "
                                 r"'missing' \[clang-diagnostic-error\]", log),
                       f"{where}: the compile error at its line and column\n{log}")
                expect(["src/c/broken.cpp"] in units, f"{where}: broken.cpp checked on its own, got {units}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
