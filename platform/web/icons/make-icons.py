#!/usr/bin/env python3
"""Draws the home-screen icons of the browser build: the game's view into
an ear canal (skin, the canal's dark mouth, two gold wax flakes) with a
cotton swab, on the green of the game's buttons. Plain Python (zlib only);
the PNGs are committed, so this runs only when the picture changes:

    platform/web/icons/make-icons.py platform/web/icons
"""

import math
import os
import struct
import sys
import zlib

GREEN = (90, 196, 115)
SKIN = (236, 192, 160)
RIM = (196, 128, 110)
CANAL = (92, 52, 48)
GOLD = (246, 200, 52)
STICK = (238, 238, 232)
COTTON = (255, 255, 255)


def rounded_square(x, y, half, radius):
    dx = max(abs(x) - (half - radius), 0.0)
    dy = max(abs(y) - (half - radius), 0.0)
    return math.hypot(dx, dy) <= radius


def segment_distance(x, y, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
    return math.hypot(x - ax - t * vx, y - ay - t * vy)


def colour_at(x, y, maskable):
    """x, y from -1 to 1 over the icon; None is transparent."""
    if not maskable and not rounded_square(x, y, 1.0, 0.42):
        return None
    # The art keeps inside the middle 80 % circle (the maskable safe zone).
    s = 1.0 / 0.78 if maskable else 1.0
    x, y = x * s, y * s
    colour = GREEN
    r = math.hypot(x + 0.05, y - 0.05)
    if r <= 0.78:
        colour = SKIN
    if r <= 0.52:
        colour = RIM
    if math.hypot(x + 0.02, y - 0.08) <= 0.42:
        colour = CANAL
    for gx, gy, gr in ((-0.22, 0.28, 0.1), (0.12, 0.36, 0.075)):
        if math.hypot(x - gx, y - gy) <= gr:
            colour = GOLD
    if segment_distance(x, y, 0.05, 0.02, 0.82, -0.82) <= 0.055:
        colour = STICK
    if math.hypot((x - 0.02) / 1.0, (y - 0.05) / 1.0) <= 0.12:
        colour = COTTON
    return colour


def render(size, maskable, samples=3):
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    x = ((px + (sx + 0.5) / samples) / size) * 2 - 1
                    y = ((py + (sy + 0.5) / samples) / size) * 2 - 1
                    c = colour_at(x, y, maskable)
                    if c is not None:
                        acc[0] += c[0]
                        acc[1] += c[1]
                        acc[2] += c[2]
                        acc[3] += 255
            n = samples * samples
            alpha = acc[3] / n
            if alpha > 0:
                cover = acc[3] / 255
                row += bytes((round(acc[0] / cover), round(acc[1] / cover), round(acc[2] / cover), round(alpha)))
            else:
                row += b"\0\0\0\0"
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) +
            chunk(b"IEND", b""))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, size, maskable in (("icon-180.png", 180, False), ("icon-192.png", 192, False),
                                 ("icon-512.png", 512, False), ("icon-maskable-512.png", 512, True)):
        with open(os.path.join(out, name), "wb") as f:
            f.write(png(size, render(size, maskable)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
