#!/usr/bin/env python3
"""Writes data/Assets/Textures/LoadingScreen.png: the 1280 x 800 loading picture.

A dark backdrop with three paint splats (green, red, blue: the game's paints) and the word
LOADING in block letters. Only the standard library: the PNG is written by hand.
"""
import math
import os
import struct
import zlib

W, H = 1280, 800

FONT = {  # 5 x 7 block letters
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01110"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
}


def main():
    pixels = bytearray(W * H * 3)
    for y in range(H):
        shade = 24 + int(30 * y / H)
        for x in range(W):
            i = (y * W + x) * 3
            pixels[i:i + 3] = bytes((shade // 2, shade // 2, shade))

    def blob(cx, cy, radius, color):
        for y in range(max(0, cy - radius * 2), min(H, cy + radius * 2)):
            for x in range(max(0, cx - radius * 2), min(W, cx + radius * 2)):
                angle = math.atan2(y - cy, x - cx)
                edge = radius * (1.0 + 0.25 * math.sin(angle * 7) + 0.1 * math.sin(angle * 13))
                if math.hypot(x - cx, y - cy) < edge:
                    i = (y * W + x) * 3
                    pixels[i:i + 3] = bytes(color)

    blob(330, 330, 120, (60, 200, 70))
    blob(640, 280, 140, (210, 50, 50))
    blob(950, 330, 120, (60, 90, 220))

    def text(word, left, top, cell, color):
        for n, letter in enumerate(word):
            for row, bits in enumerate(FONT[letter]):
                for col, bit in enumerate(bits):
                    if bit == "1":
                        x0 = left + (n * 6 + col) * cell
                        y0 = top + row * cell
                        for y in range(y0, y0 + cell):
                            i = (y * W + x0) * 3
                            pixels[i:i + cell * 3] = bytes(color) * cell

    text("KOV", (W - 17 * 24) // 2, 230, 24, (245, 245, 245))
    text("LOADING", (W - 41 * 12) // 2, 600, 12, (230, 230, 230))

    raw = b"".join(b"\x00" + bytes(pixels[y * W * 3:(y + 1) * W * 3]) for y in range(H))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    out = os.path.join(os.path.dirname(__file__), "..", "data", "Assets", "Textures",
                       "LoadingScreen.png")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
