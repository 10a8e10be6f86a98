#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_gamemessagewire: one well-formed record of each id that
travels between machines (15 to 22), laid out little-endian field by field."""

import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent / "corpus" / "gamemessagewire"


def header(message_id, player=0, sequence=0):
    return struct.pack("<III", message_id, player, sequence)


def name(text, width):
    raw = text.encode("latin-1")[:width]
    return raw + b"\0" * (width - len(raw))


SEEDS = {
    "chat": header(15) + b"hello there\0",
    "broadcast": header(16) + struct.pack("<II", 1, 0x0100000A) + name("kovhost", 16),
    "connect": header(17, 0, 3) + name("kovclient", 16) + struct.pack("<II", 0x0200000A, 0x0100000A),
    "fire_bullet": header(18, 2) + struct.pack("<6f", 1, 2, 3, 0, 0.6, 0.8),
    "transform": header(19, 2) + struct.pack("<16f", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1)
    + struct.pack("<3f", 0, -1, 0),
    "accepted": header(20) + struct.pack("<II", 0x0200000A, 0x0200000A) + name("Player", 15) + b"\0"
    + struct.pack("<II", 2, 0xFF00FF00),
    "join": header(21) + struct.pack("<I", 0x0200000A) + b"Visitor\0",
    "event": header(22) + b"\0" * 60,
}

HERE.mkdir(parents=True, exist_ok=True)
for seed, data in SEEDS.items():
    (HERE / seed).write_bytes(data)
