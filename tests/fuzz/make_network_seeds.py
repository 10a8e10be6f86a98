#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_networkdatagram: a few good datagrams of the game's protocol,
each after one byte that picks the route (0 peer to host, 1 stranger to host, 2 host to
client, 3 stranger to client)."""

import os
import struct

HOST = bytes([10, 77, 0, 1])
CLIENT = bytes([10, 77, 0, 2])
STRANGER = bytes([10, 77, 0, 9])
BROADCAST = bytes([255, 255, 255, 255])


def record(ident, sequence, data):
    return struct.pack("<III", ident, 0, sequence) + data


def name(text):
    return text.encode().ljust(16, b"\0")[:16]


def datagram(records, destination, acknowledgement=0):
    payload = b"".join(records)
    sizes = [len(r) for r in records] + [0] * (15 - len(records))
    header = bytearray(82)
    header[4:8] = HOST
    header[20:24] = destination
    header[32:38] = b"!KOV!\0"
    struct.pack_into("<IIHB", header, 40, 0, acknowledgement, len(payload), len(records))
    struct.pack_into("<15H", header, 52, *sizes)
    return bytes(header) + payload + b"\0\0"


seeds = {
    "announcement": (3, datagram([record(16, 0, struct.pack("<I", 1) + STRANGER + name("stranger"))],
                                 BROADCAST)),
    "request": (1, datagram([record(17, 0, name("stranger") + STRANGER + HOST)], BROADCAST)),
    "acceptance": (2, datagram([record(17, 1, name("fuzzhost") + HOST + CLIENT)], CLIENT)),
    "chat": (0, datagram([record(15, 2, b"fuzzclient: hi\0"), record(15, 3, b"more\0")], HOST, 1)),
    "acknowledgement": (0, datagram([], HOST, 2)),
    "pose": (0, datagram([record(19, 0, bytes(76)), record(18, 4, bytes(24))], HOST)),
}

folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "networkdatagram")
os.makedirs(folder, exist_ok=True)
for seed, (route, body) in seeds.items():
    with open(os.path.join(folder, seed), "wb") as f:
        f.write(bytes([route]) + body)
