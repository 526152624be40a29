#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# man_line_breaks.py IN OUT: marks where groff may break a line of a Chinese
# manual page. groff breaks lines at spaces only, and Chinese has none
# between its words: a zero-width break point (\:) goes after each Chinese
# character, but never before a closing mark (，。）…) nor after an opening
# one (（“…). A text line that ends in a Chinese character joins a next
# text line that begins with one without the space a line break makes
# (\c). The NAME line is left as it is, for the whatis database.
import re
import sys

CJK = "\u2e80-\u9fff\uf900-\ufaff\uff00-\uffef"
NO_BREAK_BEFORE = "，。、；：？！）」』】》〉”’"
NO_BREAK_AFTER = "（「『【《〈“‘"


def mark(line: str) -> str:
    out = []
    for i, ch in enumerate(line):
        out.append(ch)
        nxt = line[i + 1] if i + 1 < len(line) else ""
        if (re.match(f"[{CJK}]", ch) and ch not in NO_BREAK_AFTER and nxt and nxt not in NO_BREAK_BEFORE
                and nxt not in "\n"):
            out.append("\\:")
    return "".join(out)


def main() -> None:
    with open(sys.argv[1], encoding="utf-8") as f:
        lines = f.readlines()
    result = []
    after_name = False
    for line in lines:
        if line.startswith('.\\"') or after_name:
            result.append(line)
        else:
            result.append(mark(line))
        after_name = line.startswith(".SH 名称")
    cjk = re.compile(f"[{CJK}]")
    for i in range(len(result) - 1):
        line, nxt = result[i].rstrip("\n"), result[i + 1]
        if (line and not line.startswith(".") and cjk.match(line[-1]) and nxt and not nxt.startswith(".")
                and cjk.match(nxt[0])):
            result[i] = line + "\\c\n"
    with open(sys.argv[2], "w", encoding="utf-8") as f:

        f.writelines(result)


if __name__ == "__main__":
    main()
