"""Small procedural images: PNG (RGBA 8-bit) and DDS cube maps (A8R8G8B8), standard
library only. Images are lists of rows of (r, g, b, a) tuples, row 0 at the top."""

import math
import random
import struct
import zlib


def write_png(path, pixels):
    h, w = len(pixels), len(pixels[0])
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for (r, g, b, a) in row:
            raw += bytes((clamp8(r), clamp8(g), clamp8(b), clamp8(a)))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def write_dds_cube(path, faces):
    """faces: six square images in the order +x, -x, +y, -y, +z, -z."""
    size = len(faces[0])
    pf = struct.pack("<II4sIIIII", 32, 0x41, b"\0\0\0\0", 32, 0x00FF0000, 0x0000FF00,
                     0x000000FF, 0xFF000000)
    header = struct.pack("<IIIIIII", 124, 0x100F, size, size, size * 4, 0, 1)
    header += b"\0" * 44 + pf + struct.pack("<IIIII", 0x1008, 0xFE00, 0, 0, 0)
    data = bytearray()
    for face in faces:
        for row in face:
            for (r, g, b, a) in row:
                data += bytes((clamp8(b), clamp8(g), clamp8(r), clamp8(a)))
    with open(path, "wb") as f:
        f.write(b"DDS " + header + bytes(data))


def clamp8(v):
    v = int(round(v))
    return 0 if v < 0 else (255 if v > 255 else v)


def blank(w, h, color=(0, 0, 0, 0)):
    return [[color] * w for _ in range(h)]


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


class Noise:
    """Value noise on a lattice, tiling with the given period."""

    def __init__(self, seed, period=16):
        rnd = random.Random(seed)
        self.period = period
        self.v = [[rnd.random() for _ in range(period)] for _ in range(period)]

    def at(self, x, y):
        p = self.period
        x0, y0 = int(math.floor(x)), int(math.floor(y))
        fx, fy = x - x0, y - y0
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        a = self.v[y0 % p][x0 % p]
        b = self.v[y0 % p][(x0 + 1) % p]
        c = self.v[(y0 + 1) % p][x0 % p]
        d = self.v[(y0 + 1) % p][(x0 + 1) % p]
        return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy

    def fbm(self, x, y, octaves=3):
        total, amp, norm = 0.0, 1.0, 0.0
        for _ in range(octaves):
            total += self.at(x, y) * amp
            norm += amp
            x, y, amp = x * 2, y * 2, amp * 0.5
        return total / norm


def surface(w, h, base, dark, seed, scale=8.0, grid=0, grid_color=None, speckle=0.0):
    """A paintable surface: a base colour with soft mottling, optional grid lines."""
    n = Noise(seed, 32)
    rnd = random.Random(seed + 1)
    img = []
    for y in range(h):
        row = []
        for x in range(w):
            t = n.fbm(x / w * scale, y / h * scale)
            c = mix(base, dark, t * 0.6)
            if speckle and rnd.random() < speckle:
                c = mix(c, dark, 0.5)
            if grid and (x % grid < 2 or y % grid < 2):
                c = grid_color or mix(c, dark, 0.6)
            row.append((c[0], c[1], c[2], 255))
        img.append(row)
    return img


def splat(size, seed, blobs, spread, alpha_edge=1.5, dots=0):
    """A white paint splat on transparent: overlapping soft discs around the centre."""
    rnd = random.Random(seed)
    discs = [(size / 2, size / 2, size * 0.22)]
    for _ in range(blobs):
        a = rnd.random() * 2 * math.pi
        d = rnd.random() * size * spread
        discs.append((size / 2 + math.cos(a) * d, size / 2 + math.sin(a) * d,
                      size * (0.04 + rnd.random() * 0.1)))
    for _ in range(dots):
        a = rnd.random() * 2 * math.pi
        d = size * (0.3 + rnd.random() * 0.17)
        discs.append((size / 2 + math.cos(a) * d, size / 2 + math.sin(a) * d,
                      size * (0.01 + rnd.random() * 0.025)))
    img = []
    for y in range(size):
        row = []
        for x in range(size):
            cov = 0.0
            for (cx, cy, r) in discs:
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                cov = max(cov, min(1.0, (r - d) / alpha_edge + 0.5))
            row.append((255, 255, 255, 255 * max(0.0, cov)))
        img.append(row)
    return img


def radial(size, inner, outer, falloff=2.0, ring=None):
    img = []
    c = size / 2.0
    for y in range(size):
        row = []
        for x in range(size):
            d = min(1.0, math.hypot(x + 0.5 - c, y + 0.5 - c) / c)
            t = (1.0 - d) ** falloff
            col = mix(outer, inner, t)
            if ring and abs(d - ring[0]) < ring[1]:
                col = mix(col, ring[2], 1.0 - abs(d - ring[0]) / ring[1])
            row.append(col)
        img.append(row)
    return img


# A 5 x 7 pixel font for the words the textures carry (capitals, digits, a few marks).
FONT = {
    "A": "01110 10001 10001 11111 10001 10001 10001", "B": "11110 10001 10001 11110 10001 10001 11110",
    "C": "01111 10000 10000 10000 10000 10000 01111", "D": "11110 10001 10001 10001 10001 10001 11110",
    "E": "11111 10000 10000 11110 10000 10000 11111", "F": "11111 10000 10000 11110 10000 10000 10000",
    "G": "01111 10000 10000 10011 10001 10001 01111", "H": "10001 10001 10001 11111 10001 10001 10001",
    "I": "11111 00100 00100 00100 00100 00100 11111", "J": "00111 00010 00010 00010 00010 10010 01100",
    "K": "10001 10010 10100 11000 10100 10010 10001", "L": "10000 10000 10000 10000 10000 10000 11111",
    "M": "10001 11011 10101 10101 10001 10001 10001", "N": "10001 11001 10101 10011 10001 10001 10001",
    "O": "01110 10001 10001 10001 10001 10001 01110", "P": "11110 10001 10001 11110 10000 10000 10000",
    "Q": "01110 10001 10001 10001 10101 10010 01101", "R": "11110 10001 10001 11110 10100 10010 10001",
    "S": "01111 10000 10000 01110 00001 00001 11110", "T": "11111 00100 00100 00100 00100 00100 00100",
    "U": "10001 10001 10001 10001 10001 10001 01110", "V": "10001 10001 10001 10001 10001 01010 00100",
    "W": "10001 10001 10001 10101 10101 10101 01010", "X": "10001 10001 01010 00100 01010 10001 10001",
    "Y": "10001 10001 01010 00100 00100 00100 00100", "Z": "11111 00001 00010 00100 01000 10000 11111",
    "0": "01110 10001 10011 10101 11001 10001 01110", "1": "00100 01100 00100 00100 00100 00100 01110",
    "2": "01110 10001 00001 00010 00100 01000 11111", "3": "11110 00001 00001 01110 00001 00001 11110",
    "4": "00010 00110 01010 10010 11111 00010 00010", "5": "11111 10000 11110 00001 00001 10001 01110",
    "6": "00110 01000 10000 11110 10001 10001 01110", "7": "11111 00001 00010 00100 01000 01000 01000",
    "8": "01110 10001 10001 01110 10001 10001 01110", "9": "01110 10001 10001 01111 00001 00010 01100",
    " ": "00000 00000 00000 00000 00000 00000 00000", "!": "00100 00100 00100 00100 00100 00000 00100",
    "-": "00000 00000 00000 11111 00000 00000 00000", ".": "00000 00000 00000 00000 00000 00000 00100",
    "?": "01110 10001 00001 00010 00100 00000 00100", ":": "00000 00100 00000 00000 00000 00100 00000",
    "/": "00001 00010 00010 00100 01000 01000 10000", "'": "00100 00100 00000 00000 00000 00000 00000",
}


def text(img, s, x0, y0, scale, color, shadow=None):
    """Draws s with its top-left corner at (x0, y0), each font pixel scale pixels."""
    h, w = len(img), len(img[0])
    for pass_color, off in ((shadow, max(1, scale // 3)), (color, 0)):
        if pass_color is None:
            continue
        x = x0
        for ch in s.upper():
            rows = FONT.get(ch, FONT["?"]).split()
            for ry, bits in enumerate(rows):
                for rx, bit in enumerate(bits):
                    if bit != "1":
                        continue
                    for yy in range(scale):
                        for xx in range(scale):
                            px, py = x + rx * scale + xx + off, y0 + ry * scale + yy + off
                            if 0 <= px < w and 0 <= py < h:
                                img[py][px] = pass_color
            x += 6 * scale


def text_width(s, scale):
    return len(s) * 6 * scale - scale


def centered_text(img, s, y, scale, color, shadow=None):
    w = len(img[0])
    text(img, s, (w - text_width(s, scale)) // 2, y, scale, color, shadow)


def rect(img, x0, y0, x1, y1, color):
    for y in range(max(0, y0), min(len(img), y1)):
        for x in range(max(0, x0), min(len(img[0]), x1)):
            img[y][x] = color
