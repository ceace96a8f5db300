#!/usr/bin/env python3
"""Draws the app logo (assets/images/logo.png) from plain geometry: a rounded orange tile with a
white location pin holding a check mark. Standard library only, so anyone can redraw it."""
import math, struct, sys, zlib

SIZE, SS = 256, 4  # output size, supersampling factor per axis
ORANGE_TL, ORANGE_BR = (0xFC, 0x5E, 0x2E), (0xE0, 0x36, 0x0C)


def inside_rounded_square(x, y, size, r):
    cx = min(max(x, r), size - r)
    cy = min(max(y, r), size - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def dist_to_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def pin(x, y):
    # circle head plus a triangle tip pointing down
    cx, cy, r = 128, 112, 62
    if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
        return True
    tip_y = 214
    if cy <= y <= tip_y:
        half = r * 0.82 * (tip_y - y) / (tip_y - cy)
        return abs(x - cx) <= half
    return False


def check(x, y):
    w = 11
    return (dist_to_segment(x, y, 100, 114, 121, 135) <= w or
            dist_to_segment(x, y, 121, 135, 158, 94) <= w)


def pixel(x, y):
    """RGBA of one sample point."""
    if not inside_rounded_square(x, y, SIZE, 56):
        return (0, 0, 0, 0)
    t = (x + y) / (2 * SIZE)
    base = tuple(round(a + (b - a) * t) for a, b in zip(ORANGE_TL, ORANGE_BR))
    if pin(x, y) and not check(x, y):
        return (255, 255, 255, 255)
    return base + (255,)


def main(path):
    rows = []
    for py in range(SIZE):
        row = bytearray([0])
        for px in range(SIZE):
            acc = [0, 0, 0, 0]
            for sy in range(SS):
                for sx in range(SS):
                    r, g, b, a = pixel(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS)
                    acc[0] += r * a; acc[1] += g * a; acc[2] += b * a; acc[3] += a
            n = SS * SS
            alpha = acc[3] / n
            if acc[3]:
                row += bytes(round(c / acc[3]) for c in acc[:3])
            else:
                row += b"\0\0\0"
            row.append(round(alpha))
        rows.append(bytes(row))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "assets/images/logo.png")
