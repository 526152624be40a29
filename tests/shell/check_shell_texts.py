#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# check_shell_texts.py SHELL_DIR: every Chinese text in a string literal of
# the desktop's sources goes through the catalogs: its statement calls
# tr(), QCoreApplication::translate() or QT_TRANSLATE_NOOP(), or its line
# says why not ("// not translated: ..."). Comments are not looked at; a
# literal continued on the next lines belongs to the statement it begins.
# Lists each line that fails and exits 1.
import pathlib
import re
import sys

HAN = re.compile("[\u3000-\u303f\u4e00-\u9fff\uff00-\uffef]")
LITERAL = re.compile(r'"(?:[^"\\]|\\.)*"')
MARKED = re.compile(r"\btr\(|QCoreApplication::translate\(|QT_TRANSLATE_NOOP\(")
EXEMPT = "// not translated:"
# A benchmark of the tables, no part of the program the user sees.
NOT_THE_PROGRAM = {"table_bench.cpp"}


def code_of(line: str) -> str:
    """The line without its // comment (outside literals)."""
    out, i, in_literal = [], 0, False
    while i < len(line):
        ch = line[i]
        if in_literal:
            out.append(ch)
            if ch == "\\" and i + 1 < len(line):
                out.append(line[i + 1])
                i += 1
            elif ch == '"':
                in_literal = False
        elif ch == '"':
            in_literal = True
            out.append(ch)
        elif line.startswith("//", i):
            break
        else:
            out.append(ch)
        i += 1
    return "".join(out)


def main() -> int:
    failures = []
    for path in sorted(pathlib.Path(sys.argv[1]).glob("*.cpp")):
        if path.name in NOT_THE_PROGRAM:
            continue
        statement_marked = False
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            code = code_of(line)
            if not code.strip():
                continue
            continues = code.lstrip().startswith('"')
            if not continues:
                statement_marked = bool(MARKED.search(code))
            elif MARKED.search(code):
                statement_marked = True
            if EXEMPT in line:
                continue
            if any(HAN.search(literal) for literal in LITERAL.findall(code)) and not statement_marked:
                failures.append(f"{path.name}:{number}: {line.strip()}")
    for failure in failures:
        print(failure)
    if failures:
        print(f"{len(failures)} Chinese texts of the desktop do not go through its catalogs")
        return 1
    print("Every Chinese text of the desktop goes through its catalogs.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
