#!/usr/bin/env python3
"""Draws the six 16 x 16 pictures of the site-map tree, in ItemImage order: the site (a
cyan box with a yellow star at its top left corner), a branch (a yellow folder), a reached
page (a plain white page with a folded corner), an unreached page (the page with a red
no-entry sign), a listed page (the page with a red cross) and a redirected page (the page
with a blue arrow pointing right). Writes 130.png to 135.png into the folder named by its
argument (the build runs it). Needs only the standard library."""

import os
import struct
import sys
import zlib

COLOURS = {
    ".": (0, 0, 0, 0),
    "k": (32, 32, 32, 255),
    "w": (255, 255, 255, 255),
    "g": (160, 160, 160, 255),
    "c": (64, 224, 224, 255),
    "C": (0, 128, 128, 255),
    "y": (255, 232, 64, 255),
    "Y": (200, 150, 0, 255),
    "r": (224, 24, 24, 255),
    "R": (128, 0, 0, 255),
    "b": (40, 96, 224, 255),
}

SITE = [
    "..y.............",
    ".yyy............",
    "yyyyy...........",
    ".yyykkkkkkkkkk..",
    ".y.ykccccccccCk.",
    "...kccccccccCCk.",
    "..kccccccccCCCk.",
    ".kkkkkkkkkkCCCk.",
    ".kcccccccckCCCk.",
    ".kcccccccckCCCk.",
    ".kcccccccckCCCk.",
    ".kcccccccckCCk..",
    ".kcccccccckCk...",
    ".kcccccccckk....",
    ".kkkkkkkkkk.....",
    "................",
]
BRANCH = [
    "................",
    "................",
    ".kkkkk..........",
    "kyyyyyk.........",
    "kyyyyyykkkkkkk..",
    "kyyyyyyyyyyyyyk.",
    "kYYYYYYYYYYYYYYk",
    "kyyyyyyyyyyyyyyk",
    "kyyyyyyyyyyyyyyk",
    "kyyyyyyyyyyyyyyk",
    "kyyyyyyyyyyyyyyk",
    "kyyyyyyyyyyyyyyk",
    "kYyyyyyyyyyyyyYk",
    "kYYYYYYYYYYYYYYk",
    ".kkkkkkkkkkkkkk.",
    "................",
]
PAGE = [
    "..kkkkkkkkk.....",
    "..kwwwwwwwkk....",
    "..kwwwwwwwkgk...",
    "..kwwwwwwwkwgk..",
    "..kwwwwwwwkkkkk.",
] + ["..kwwwwwwwwwwwk."] * 9 + [
    "..kkkkkkkkkkkkk.",
    "................",
]
# Marks laid over the page body from row 6; blanks keep the page.
NO_ENTRY = [
    "       RRRR     ",
    "      RrrrrR    ",
    "     RrrrrrrR   ",
    "     RwwwwwwR   ",
    "     RwwwwwwR   ",
    "     RrrrrrrR   ",
    "      RrrrrR    ",
    "       RRRR     ",
]
CROSS = [
    "     rr    rr   ",
    "     rrr  rrr   ",
    "      rrrrrr    ",
    "       rrrr     ",
    "       rrrr     ",
    "      rrrrrr    ",
    "     rrr  rrr   ",
    "     rr    rr   ",
]
ARROW = [
    "         b      ",
    "         bb     ",
    "    bbbbbbbb    ",
    "    bbbbbbbbb   ",
    "    bbbbbbbb    ",
    "         bb     ",
    "         b      ",
]


def overlay(picture, mark, top):
    rows = [list(row) for row in picture]
    for dy, line in enumerate(mark):
        for x, colour in enumerate(line):
            if colour != " ":
                rows[top + dy][x] = colour
    return ["".join(row) for row in rows]


def png(path, picture):
    rows = b"".join(b"\x00" + b"".join(bytes(COLOURS[c]) for c in row) for row in picture)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", 16, 16, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        out.write(chunk(b"IEND", b""))


if __name__ == "__main__":
    pictures = [SITE, BRANCH, PAGE, overlay(PAGE, NO_ENTRY, 6), overlay(PAGE, CROSS, 6),
                overlay(PAGE, ARROW, 6)]
    for number, picture in enumerate(pictures, start=130):
        png(os.path.join(sys.argv[1], f"{number}.png"), picture)
