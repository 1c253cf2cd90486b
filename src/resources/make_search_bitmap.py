#!/usr/bin/env python3
"""Writes the search button's image: a 16x16 24-bit BMP of a magnifying glass.

The background is RGB 192,192,192, which the panel shows as its own grey. Run it again only to
change the picture; the output is committed and the build uses it as is.

usage: make_search_bitmap.py [OUTPUT]   (default: search.bmp beside this script)
"""
import os
import struct
import sys

SIZE = 16
GREY = (192, 192, 192)
RIM = (32, 32, 32)
GLASS = (232, 244, 255)
HANDLE = (96, 56, 24)


def pixel(x, y):
    """Colour at column x, row y (row 0 at the top)."""
    # Lens centred at (6, 6); squared distances keep the arithmetic exact.
    d2 = (2 * x - 12) ** 2 + (2 * y - 12) ** 2
    if d2 <= 7 * 7:
        return GLASS
    if d2 <= 11 * 11 + 4:
        return RIM
    # Handle: a two-pixel-wide stroke along the diagonal, from the rim out to the corner.
    if 10 <= x <= 14 and 10 <= y <= 14 and abs(x - y) <= 1:
        return HANDLE
    return GREY


def bitmap_bytes():
    row_bytes = SIZE * 3  # 48: already a multiple of four, so no row padding
    pixels = bytearray()
    for y in range(SIZE - 1, -1, -1):  # bottom-up rows
        for x in range(SIZE):
            r, g, b = pixel(x, y)
            pixels += bytes((b, g, r))
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, row_bytes * SIZE, 2835, 2835, 0, 0)
    offset = 14 + len(info)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return header + info + bytes(pixels)


def main(argv):
    out = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "search.bmp")
    with open(out, "wb") as f:
        f.write(bitmap_bytes())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
