#!/usr/bin/env python3
"""Writes the DDS fuzzer's seeds into corpus/dds: tiny files of each kind the game's DDS
reader takes (a 4x4 cube map of 32-bit pixels, an 8x8 cube of DXT1 blocks, an 8x4 image of
24-bit pixels with two mip levels, a DXT5 image). Run it from anywhere; it overwrites them."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "dds")

DDSD = 0x1 | 0x2 | 0x4 | 0x1000  # caps, height, width, pixel format
FOURCC, RGB, ALPHA = 0x4, 0x40, 0x1
CUBE = 0x200 | 0xFC00


def header(width, height, mips, pf_flags, fourcc, bits, masks, caps2):
    pf = struct.pack("<II4sI4I", 32, pf_flags, fourcc, bits, *masks)
    fields = struct.pack("<IIIIIII", 124, DDSD, height, width, 0, 0, mips)
    body = fields + b"\0" * 44 + pf + struct.pack("<IIIII", 0x1000, caps2, 0, 0, 0)
    assert len(body) == 124
    return b"DDS " + body


def pattern(count):
    return bytes((i * 37 + 11) & 0xFF for i in range(count))


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


os.makedirs(OUT, exist_ok=True)
argb = (0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
write("cube-4x4-argb32.dds",
      header(4, 4, 1, RGB | ALPHA, b"\0\0\0\0", 32, argb, CUBE) + pattern(6 * 4 * 4 * 4))
write("cube-8x8-dxt1.dds",
      header(8, 8, 1, FOURCC, b"DXT1", 0, (0, 0, 0, 0), CUBE) + pattern(6 * 4 * 8))
write("image-8x4-rgb24-mips.dds",
      header(8, 4, 2, RGB, b"\0\0\0\0", 24, argb[:3] + (0,), 0) + pattern(8 * 4 * 3 + 4 * 2 * 3))
write("image-4x4-dxt5.dds", header(4, 4, 1, FOURCC, b"DXT5", 0, (0, 0, 0, 0), 0) + pattern(16))
