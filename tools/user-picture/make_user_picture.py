#!/usr/bin/env python3
"""Draws the picture of the "USER" preset folder: a white disc with a smiling
face (two upright dark oval eyes, a dark curved smile with blunt ends) on a
transparent background, 480 x 480 RGBA, and writes it as PNG."""

import math
import struct
import sys
import zlib

SIZE = 480
SAMPLES = 4  # per axis, for smooth edges
WHITE = (255, 255, 255)
DARK = (38, 40, 48)


def shade(x, y):
    """Colour and coverage of one sample point: None outside the disc."""
    cx = cy = SIZE / 2
    dx, dy = x - cx, y - cy
    if dx * dx + dy * dy > 222.0 ** 2:
        return None

    # Eyes: upright ellipses.
    for ex in (cx - 68, cx + 68):
        ey = cy - 52
        if ((x - ex) / 24.0) ** 2 + ((y - ey) / 44.0) ** 2 <= 1.0:
            return DARK

    # Smile: a thick arc below the centre, cut square at both ends.
    sx, sy = cx, cy - 10
    r = math.hypot(x - sx, y - sy)
    if 112.0 <= r <= 140.0 and y > sy:
        angle = math.degrees(math.atan2(y - sy, x - sx))  # 0 right, 90 down
        if 28.0 <= angle <= 152.0:
            return DARK

    return WHITE


def render():
    rows = []
    step = 1.0 / SAMPLES
    for py in range(SIZE):
        row = bytearray([0])  # filter: none
        for px in range(SIZE):
            r = g = b = a = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = shade(px + (sx + 0.5) * step, py + (sy + 0.5) * step)
                    if c is not None:
                        r += c[0]; g += c[1]; b += c[2]; a += 1.0
            n = SAMPLES * SAMPLES
            if a > 0:
                row += bytes((round(r / a), round(g / a), round(b / a), round(255 * a / n)))
            else:
                row += bytes((0, 0, 0, 0))
        rows.append(bytes(row))
    return b"".join(rows)


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else "UserPresets.png"
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(render(), 9)) + chunk(b"IEND", b"")
    with open(output, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
