#!/usr/bin/env python3
"""The plain-text guide never breaks a line inside a term, a number with its unit, a code with its
number or a `code` span: "APP / ID" or "错误码 / 54004" across two lines reads as two things.
Usage: guide_wrap_test.py [GUIDE.txt]   (default: made now from docs/使用说明.md)
"""
import os
import re
import sys
import tempfile

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, "packaging"))
import guide_txt  # noqa: E402

SOURCE = os.path.join(root, "docs", "使用说明.md")

# Written here, not taken from guide_txt: what a reader must find on one line.
TERMS = [re.compile(p) for p in (
    r"APP ID", r"Ctrl\+回车键", r"Alt\+空格键", r"Ctrl\+Enter",
    r"错误码 \d+", r"\d+ 部分", r"\d+ 万字符",
    r"[\u4e00-\u9fff] \d+", r"(?<![\w.-])\d[\d./]* [\u4e00-\u9fff]",  # 第 2, 4 秒: a number and its word
    r"\bto = \w+", r"TLS \d[\d.]*", r"HTTP \dxx", r"Windows \d+",
)]

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def breaks_inside(lines):
    """(term, line number) for each line break that falls inside one of TERMS."""
    found = []
    for n in range(len(lines) - 1):
        a, b = lines[n].rstrip(), lines[n + 1].lstrip()
        if not a or not b:
            continue
        for sep in ("", " "):
            joined = a + sep + b
            for term in TERMS:
                for m in term.finditer(joined):
                    if m.start() < len(a) and m.end() > len(a) + len(sep):
                        found.append((m.group(), n + 1))
    return found


def guide_lines(path):
    data = open(path, "rb").read().decode("utf-8-sig")
    return data.split("\r\n")


def whole_guide(path):
    lines = guide_lines(path)
    for term, n in breaks_inside(lines):
        check(False, f"{os.path.basename(path)}: line {n} breaks inside {term!r}")
    # Every `code` span of the source, whole on one line.
    source = open(SOURCE, encoding="utf-8").read()
    for span in re.findall(r"`([^`\n]+)`", source):
        check(any(span in line for line in lines), f"`{span}` is broken across lines")
    for n, line in enumerate(lines, 1):
        check(guide_txt.width(line) <= guide_txt.WIDTH, f"line {n} is wider than {guide_txt.WIDTH}: {line}")


def every_column():
    """Each unit put at every column across the line's end: it moves whole to the next line."""
    cases = [
        ("APP ID", "APP ID"),
        ("错误码 54004", "错误码 54004"),
        ("第 2 部分", "第 2 部分"),
        ("4 秒", "4 秒"),
        ("5 万字符", "5 万字符"),
        ("to = jp", "to = jp"),
        ("TLS 1.2", "TLS 1.2"),
        ("HTTP 5xx", "HTTP 5xx"),
        ("Ctrl+回车键", "Ctrl+回车键"),
        ("`man quorvane`", "man quorvane"),
        ("2022 至 2024 年", "2022 至 2024 年"),
    ]
    for markdown, shown in cases:
        for column in range(0, guide_txt.WIDTH + 2):
            # Chinese before it, so that a break could fall anywhere; a letter for odd columns.
            before = "甲" * (column // 2) + ("a" if column % 2 else "")
            text = guide_txt.convert(f"{before} {markdown}，乙丙丁戊己庚辛壬癸。\n")
            lines = text.rstrip("\r\n").split("\r\n")
            check(any(shown in line for line in lines), f"{shown!r} at column {column} broken: {lines}")
            check(all(guide_txt.width(line) <= guide_txt.WIDTH for line in lines), f"{shown!r} at {column}: too wide")
    # Ordinary Chinese and Latin words still break: a long paragraph fills its lines.
    text = guide_txt.convert("甲" * 100 + " " + "word " * 40 + "\n").rstrip("\r\n").split("\r\n")
    check(all(guide_txt.width(line) >= guide_txt.WIDTH - 6 for line in text[:-1]), f"lines left short: {text}")


def main():
    every_column()
    if len(sys.argv) > 1:
        whole_guide(sys.argv[1])
    else:
        with tempfile.TemporaryDirectory() as folder:
            target = os.path.join(folder, "guide.txt")
            with open(target, "w", encoding="utf-8-sig", newline="") as f:
                f.write(guide_txt.convert(open(SOURCE, encoding="utf-8").read()))
            whole_guide(target)
    for failure in failures:
        print("FAIL:", failure)
    print(f"guide wrap: {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
