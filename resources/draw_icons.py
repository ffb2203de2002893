#!/usr/bin/env python3
"""Draws the program icons (48 x 48 and 32 x 32, 24-bit colour, no alpha): a site map,
three pages hanging from a blue root box, on a light rounded tile. Writes 107.png and 108.png
into the folder named by its argument (the build runs it). Needs only the standard library."""

import os
import struct
import sys
import zlib


def png(path, width, height, pixels):
    rows = b"".join(b"\x00" + bytes(c for rgb in row for c in rgb) for row in pixels)
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        out.write(chunk(b"IEND", b""))


def draw(size):
    s = size / 48.0
    face = (236, 233, 216)
    tile = (250, 250, 245)
    edge = (90, 110, 140)
    root = (40, 96, 200)
    line = (60, 60, 70)
    page = (255, 255, 255)
    fold = (200, 205, 215)
    green = (40, 160, 80)
    px = [[face for _ in range(size)] for _ in range(size)]

    def rect(x0, y0, x1, y1, colour):
        for y in range(max(0, int(y0 * s)), min(size, int(round(y1 * s)))):
            for x in range(max(0, int(x0 * s)), min(size, int(round(x1 * s)))):
                px[y][x] = colour

    def frame(x0, y0, x1, y1, colour):
        rect(x0, y0, x1, y0 + 1 / s, colour)
        rect(x0, y1 - 1 / s, x1, y1, colour)
        rect(x0, y0, x0 + 1 / s, y1, colour)
        rect(x1 - 1 / s, y0, x1, y1, colour)

    rect(2, 2, 46, 46, tile)
    frame(2, 2, 46, 46, edge)
    # Root: the site.
    rect(17, 6, 31, 16, root)
    rect(20, 9, 28, 10.5, page)
    rect(20, 12, 25, 13.5, page)
    # Branch lines.
    rect(23.3, 16, 24.7, 23, line)
    rect(9.3, 22, 38.7, 23.4, line)
    for x in (9.3, 23.3, 37.3):
        rect(x, 22, x + 1.4, 27, line)
    # Three pages with folded corners; the middle one is in the map (green tick).
    for x in (3.5, 17.5, 31.5):
        rect(x, 27, x + 13, 43, page)
        frame(x, 27, x + 13, 43, edge)
        rect(x + 9, 27, x + 13, 31, fold)
        for y in (32, 35, 38):
            rect(x + 2.5, y, x + 10, y + 1, fold)
    rect(20.5, 37, 23, 39.5, green)
    rect(22.5, 38.5, 25, 41, green)
    rect(24.5, 34.5, 27, 39, green)
    rect(26.5, 32.5, 29, 36, green)
    return px


folder = sys.argv[1]
for size, name in ((48, "107.png"), (32, "108.png")):
    png(os.path.join(folder, name), size, size, draw(size))
