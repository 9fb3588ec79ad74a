#!/usr/bin/env python3
"""Draws the program's icon (ui/win32/quorvane.ico): two speech bubbles, the left one
blue, the right one orange, overlapping. Run it again only to change the image.

    make_icon.py [quorvane.ico]     the Windows icon
    make_icon.py --png SIZE FILE    one size as PNG, for the Linux icon theme
    make_icon.py --header FILE      16 to 64 pixels as C++ arrays of 0xAARRGGBB, for the Linux window
"""
import struct
import sys
import zlib

# 16, 32 and 48 at 100 %; 20 and 40 at 125 %, 24 and 48 at 150 %: the title bar never shows a stretched one.
SIZES = (16, 20, 24, 32, 40, 48)
SAMPLES = 4  # per axis, for smooth edges

BLUE = (0x1f, 0x6f, 0xd0)
ORANGE = (0xf0, 0x8a, 0x24)
WHITE = (0xff, 0xff, 0xff)


def bubble(x, y, cx, cy, rx, ry, tail_left):
    """Inside an ellipse with a small triangular tail at the bottom."""
    if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0:
        return True
    ty = cy + ry * 0.6
    if y < ty or y > ty + ry * 0.55:
        return False
    depth = (y - ty) / (ry * 0.55)
    if tail_left:
        x0 = cx - rx * 0.55
        return x0 - depth * rx * 0.25 <= x <= x0 + rx * 0.45 * (1 - depth)
    x0 = cx + rx * 0.55
    return x0 - rx * 0.45 * (1 - depth) <= x <= x0 + depth * rx * 0.25


def colour_at(x, y):
    """Colour of a point in a unit square (0..1), or None where transparent."""
    if bubble(x, y, 0.62, 0.56, 0.34, 0.28, tail_left=False):
        # three white dots on the front bubble
        for dx in (-0.13, 0.0, 0.13):
            if (x - 0.62 - dx) ** 2 + (y - 0.56) ** 2 <= 0.045 ** 2:
                return WHITE
        return ORANGE
    if bubble(x, y, 0.38, 0.36, 0.34, 0.28, tail_left=True):
        return BLUE
    return None


def render(size):
    """BGRA rows, bottom row first, as an icon's bitmap stores them."""
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = a = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at((px + (sx + 0.5) / SAMPLES) / size,
                                  (py + (sy + 0.5) / SAMPLES) / size)
                    if c:
                        r, g, b, a = r + c[0], g + c[1], b + c[2], a + 1
            if a:
                row += bytes((b // a, g // a, r // a, a * 255 // SAMPLES ** 2))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(reversed(rows))


def icon_image(size):
    pixels = render(size)
    mask_row = ((size + 31) // 32) * 4
    mask = bytes(mask_row * size)  # all opaque; the alpha channel decides
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0,
                         len(pixels) + len(mask), 0, 0, 0, 0)
    return header + pixels + mask


def top_down_rows(size):
    pixels = render(size)
    stride = 4 * size
    return [pixels[i:i + stride] for i in range(len(pixels) - stride, -1, -stride)]


def write_png(size, path):
    raw = b"".join(b"\0" + bytes(p for i in range(0, len(row), 4) for p in (row[i + 2], row[i + 1], row[i], row[i + 3]))
                   for row in top_down_rows(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_header(path):
    # Straight (not premultiplied) alpha, as the bitmap's BGRA bytes read as little-endian words.
    out = ["// Made by ui/make_icon.py --header: the window icon, top row first, 0xAARRGGBB.", "#pragma once", ""]
    for size in (16, 32, 48, 64):
        words = [struct.unpack_from("<I", row, i)[0] for row in top_down_rows(size) for i in range(0, len(row), 4)]
        out.append(f"inline constexpr unsigned int icon_{size}[] = {{")
        out += ["    " + ", ".join(f"0x{w:08x}" for w in words[i:i + 8]) + "," for i in range(0, len(words), 8)]
        out.append("};")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def main(path):
    images = [icon_image(s) for s in SIZES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(SIZES, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    if sys.argv[1:2] == ["--png"]:
        write_png(int(sys.argv[2]), sys.argv[3])
    elif sys.argv[1:2] == ["--header"]:
        write_header(sys.argv[2])
    else:
        main(sys.argv[1] if len(sys.argv) > 1 else "quorvane.ico")
