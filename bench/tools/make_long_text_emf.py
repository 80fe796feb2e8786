#!/usr/bin/env python3
"""make_long_text_emf.py CHARS RECORDS OUT.emf

Writes a bare A4 EMF (4 pixels per millimetre, MM_TEXT) holding RECORDS
EXTTEXTOUTW records of CHARS characters each, in 10-mm Arial with an advance
of 10 units per character, one row below the other from (100, 400): the
pages that made qrptool render to SVG run out of memory.
"""
import struct
import sys


def record(kind, payload):
    payload += b"\0" * (-len(payload) % 4)
    return struct.pack("<II", kind, 8 + len(payload)) + payload


def font(index, height, face):
    logfont = struct.pack("<5i8B", height, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0)
    logfont += face.encode("utf-16-le").ljust(64, b"\0")
    return record(82, struct.pack("<I", index) + logfont)


def text(x, y, chars):
    count = len(chars)
    string = chars.encode("utf-16-le")
    string += b"\0" * (-len(string) % 4)
    fixed = 76  # type, size, bounds, mode, scales, EMRTEXT
    emrtext = struct.pack("<iiIII4iI", x, y, count, fixed, 0, 0, 0, 0, 0, fixed + len(string))
    body = struct.pack("<4iIff", 0, 0, -1, -1, 1, 0.0, 0.0) + emrtext + string + struct.pack("<i", 10) * count
    return record(84, body)


def main():
    chars, records, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    words = "The quick brown fox jumps over the lazy dog. "
    line = (words * (chars // len(words) + 1))[:chars]
    body = font(1, -40, "Arial") + record(37, struct.pack("<I", 1))
    for row in range(records):
        body += text(100, 400 + 50 * row, line)
    eof = record(14, struct.pack("<III", 0, 16, 20))
    total = 108 + len(body) + len(eof)
    header = struct.pack("<4i4iIIIIHHIII", 0, 0, 839, 1187, 0, 0, 21000, 29700, 0x464D4520, 0x10000,
                         total, records + 4, 2, 0, 0, 0, 0)
    header += struct.pack("<iiiiIIIii", 840, 1188, 210, 297, 0, 0, 0, 210000, 297000)
    with open(out, "wb") as f:
        f.write(record(1, header) + body + eof)


if __name__ == "__main__":
    main()
