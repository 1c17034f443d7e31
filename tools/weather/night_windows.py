#!/usr/bin/env python3
"""The facades' night windows: emission maps laid over the three facade textures (one bay by one
floor each, the same window frames), lit warm inside the glass and dark on the wall, so the town
glows at night. Run from the repository root: python3 tools/weather/night_windows.py"""
import struct
import zlib

SIZE = 128
# (x0, x1, y0, y1) of the window in each facade style, as the facade textures draw them.
WINDOWS = {"FacadePlasterNight": (0.2, 0.8, 0.25, 0.85), "FacadeBrickNight": (0.28, 0.72, 0.2, 0.8),
           "FacadeGlassNight": (0.08, 0.92, 0.15, 0.9)}
FRAME = 0.025
LAMP = (1.0, 0.78, 0.45)


def png(path, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def window(x0, x1, y0, y1):
    rows = []
    for y in range(SIZE):
        v = (y + 0.5) / SIZE
        row = []
        for x in range(SIZE):
            u = (x + 0.5) / SIZE
            inside = x0 + FRAME < u < x1 - FRAME and y0 + FRAME < v < y1 - FRAME and abs(u - 0.5) >= 0.012
            if not inside:
                row += [0, 0, 0]
                continue
            # Brightest under the ceiling lamp, falling off towards the sill and the sides.
            depth = (v - y0) / (y1 - y0)
            side = 1.0 - abs(u - 0.5) / (0.5 * (x1 - x0))
            light = 0.55 + 0.45 * (1.0 - depth) * (0.6 + 0.4 * side)
            row += [min(255, int(255 * c * light)) for c in LAMP]
        rows.append(row)
    return rows


def main():
    for name, rect in WINDOWS.items():
        png(f"assets/Textures/{name}.png", window(*rect))
        print(name)


if __name__ == "__main__":
    main()
