#!/usr/bin/env python3
"""The Markdown guide as plain text for Notepad: UTF-8 with a BOM, CR LF, no Markdown marks,
lines wrapped to a width that fits a default Notepad window, never inside a term such as APP ID,
a number and its unit or a code and its number.

Handles what docs/使用说明.md uses: # headings, paragraphs, "- " and "1. " lists, ``` blocks,
**bold** and `code`; a picture on a line of its own is left out (Notepad shows none). Anything
else it does not know (a table) stops it, so nothing slips through as raw Markdown.
Usage: guide_txt.py SOURCE.md TARGET.txt
"""
import re
import sys
import unicodedata

WIDTH = 76  # display columns; a Chinese character takes two
KEEP = "\x00"  # a space inside `code` while wrapping: a command is never broken across lines

PICTURE = re.compile(r"!\[[^\]]*\]\([^)]*\)")  # ![what it shows](file)

CLOSING = set("，。、；：？！）》」』】”’…,.;:?!)")
OPENING = set("（《「『【“‘(")

# What a reader takes as one unit, never split across lines: a line broken inside "APP ID",
# "错误码 54004" or "4 秒" reads as two things.
CJK = r"[\u3400-\u9fff\uf900-\ufaff]"  # ideographs only, not punctuation
NUMBER = r"(?<![A-Za-z0-9_.\-])\d[A-Za-z0-9_.,/%]*"
UNIT = rf"(?:万字符|部分|字符|分钟|毫秒|{CJK})"
UNBROKEN = [re.compile(p) for p in (
    r"APP ID|Ctrl\+回车键|Alt\+空格键|Ctrl\+Enter|Internet 选项|C:\\Program Files|Microsoft Defender SmartScreen",
    rf"{NUMBER}\s+{UNIT}",  # 4 秒, 5 万字符, 2 部分
    rf"(?:错误码|{CJK})\s+{NUMBER}",  # 错误码 54004, 第 2
    rf"(?<![A-Za-z0-9_.\-])[A-Za-z][A-Za-z+\-]*\s+{NUMBER}",  # TLS 1.2, HTTP 5xx, Windows 7
    r"\b[A-Za-z_]+ = [A-Za-z0-9_]+",  # a setting as the file has it: to = jp
)]


def unbroken(s):
    """The positions before which s may not be broken: inside any of the units above, which
    may overlap (第 2 部分 is 第 2 and 2 部分)."""
    inside = set()
    for pattern in UNBROKEN:
        for m in pattern.finditer(s):
            inside.update(range(m.start() + 1, m.end()))
    return inside


def wide(c):
    return unicodedata.east_asian_width(c) in "WF" or c in "“”‘’…—·"


def width(s):
    return sum(2 if wide(c) else 1 for c in s)


def inline(s):
    s = re.sub(r"\*\*(.+?)\*\*", r"\1", s)
    s = re.sub(r"`([^`]+)`", lambda m: m.group(1).replace(" ", KEEP), s)
    if re.search(r"[*`]|\]\(", s):
        raise SystemExit(f"guide_txt: Markdown left in: {s}")
    return s


def tokens(s):
    """Units a line may break between, each with whether a space stood before it. No line
    starts with closing punctuation or ends with opening punctuation."""
    out = []
    space = False
    inside = unbroken(s)
    for m in re.finditer(r"\s+|\S", s):
        t = m.group()
        if t.isspace():
            space = True
            continue
        prev = out[-1] if out else None
        joins = prev is not None and not space and (
            t in CLOSING or prev[0][-1] in OPENING or not (wide(t) or wide(prev[0][-1])))
        if prev is not None and m.start() in inside:
            out[-1] = (prev[0] + (" " if space else "") + t, prev[1])
        elif joins:
            out[-1] = (prev[0] + t, prev[1])
        else:
            out.append((t, space))
        space = False
    return out


def wrap(s, first, rest):
    lines, line = [], first
    empty = True
    for t, space in tokens(s):
        gap = " " if space and not empty else ""
        if not empty and width(line) + width(gap + t) > WIDTH:
            lines.append(line)
            line, gap = rest, ""
        line += gap + t
        empty = False
    lines.append(line)
    return lines


def convert(md):
    out = []
    block = None  # lines of a ``` block, or None outside one
    para = None  # (text, first prefix, continuation prefix)

    def flush():
        nonlocal para
        if para:
            out.extend(wrap(inline(para[0]), para[1], para[2]))
            para = None

    for raw in md.splitlines():
        line = raw.rstrip()
        if line.startswith("```"):
            flush()
            if block is None:
                block = []
            else:
                out.extend("    " + b for b in block)
                block = None
            continue
        if block is not None:
            block.append(line)
            continue
        if PICTURE.fullmatch(line):
            flush()
            continue
        if not line:
            flush()
            if out and out[-1] != "":  # one blank line where a picture stood between two
                out.append("")
            continue
        heading = re.match(r"(#+) (.*)", line)
        item = re.match(r"(- |\d+\. )(.*)", line)
        if heading:
            flush()
            title = inline(heading.group(2))
            level = len(heading.group(1))
            if level == 1:
                out += [title, "=" * width(title)]
            elif level == 2:
                out += [title, "-" * width(title)]
            else:
                out.append(f"【{title}】")
        elif item:
            flush()
            marker = "• " if item.group(1) == "- " else item.group(1)
            para = (item.group(2), "  " + marker, "  " + " " * len(marker))
        elif line.startswith("|"):
            raise SystemExit(f"guide_txt: tables are not handled: {line}")
        elif para and raw.startswith(" "):
            para = (para[0] + " " + line.strip(), para[1], para[2])
        elif para:
            # A line break inside a paragraph: a space only between two non-Chinese characters.
            sep = "" if wide(para[0][-1]) or wide(line[0]) else " "
            para = (para[0] + sep + line, para[1], para[2])
        else:
            para = (line, "", "")
    flush()
    if block is not None:
        raise SystemExit("guide_txt: unclosed ``` block")
    while out and not out[-1]:
        out.pop()
    return "\r\n".join(out).replace(KEEP, " ") + "\r\n"


if __name__ == "__main__":
    text = convert(open(sys.argv[1], encoding="utf-8").read())
    with open(sys.argv[2], "w", encoding="utf-8-sig", newline="") as f:
        f.write(text)
