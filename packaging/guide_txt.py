#!/usr/bin/env python3
"""The Markdown guide as plain text for Notepad: UTF-8 with a BOM, CR LF, no Markdown marks,
lines wrapped to a width that fits a default Notepad window.

Handles what docs/使用说明.md uses: # headings, paragraphs, "- " and "1. " lists, ``` blocks,
**bold** and `code`. Anything else it does not know (a table) stops it, so nothing slips
through as raw Markdown. Usage: guide_txt.py SOURCE.md TARGET.txt
"""
import re
import sys
import unicodedata

WIDTH = 76  # display columns; a Chinese character takes two
KEEP = "\x00"  # a space inside `code` while wrapping: a command is never broken across lines

CLOSING = set("，。、；：？！）》」』】”’…,.;:?!)")
OPENING = set("（《「『【“‘(")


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
    for m in re.finditer(r"\s+|\S", s):
        t = m.group()
        if t.isspace():
            space = True
            continue
        prev = out[-1] if out else None
        joins = prev is not None and not space and (
            t in CLOSING or prev[0][-1] in OPENING or not (wide(t) or wide(prev[0][-1])))
        if joins:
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
        if not line:
            flush()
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
