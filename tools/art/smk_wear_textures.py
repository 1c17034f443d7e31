# The wear on the cars' paint, drawn in plain Python from fixed seeds so every run gives the same
# files: the scratches (light bare-metal streaks whose alpha says where they lie), the dirt map
# (where mud gathers: blotches, heavier toward the bottom of the map) and the mud's own colour.
#   python3 tools/art/smk_wear_textures.py   (build_all.py runs it with the other textures)
import math
import os
import random
import struct
import zlib

SIZE = 128


def save_png(path, pixels, channels):
    """Writes rows of byte tuples as an 8-bit grey (1), RGB (3) or RGBA (4) PNG."""
    colour_type = {1: 0, 3: 2, 4: 6}[channels]
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in pixels)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    h, w = len(pixels), len(pixels[0])
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, colour_type, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def value_noise(seed, cells):
    """Smooth tiling noise in 0..1 on a SIZE square."""
    rng = random.Random(seed)
    lattice = [[rng.random() for _ in range(cells)] for _ in range(cells)]

    def at(x, y):
        fx, fy = x * cells / SIZE, y * cells / SIZE
        i, j = int(fx), int(fy)
        tx, ty = fx - i, fy - j
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        a = lattice[j % cells][i % cells] * (1 - tx) + lattice[j % cells][(i + 1) % cells] * tx
        b = lattice[(j + 1) % cells][i % cells] * (1 - tx) + lattice[(j + 1) % cells][(i + 1) % cells] * tx
        return a * (1 - ty) + b * ty

    return [[at(x, y) for x in range(SIZE)] for y in range(SIZE)]


def scratches(seed=21, count=70):
    alpha = [[0.0] * SIZE for _ in range(SIZE)]
    rng = random.Random(seed)
    for _ in range(count):
        x, y = rng.random() * SIZE, rng.random() * SIZE
        angle = rng.gauss(0.0, 0.35) + (math.pi if rng.random() < 0.5 else 0.0)
        length, strength = rng.uniform(8, 40), rng.uniform(0.5, 1.0)
        for s in range(int(length * 2)):
            px, py = int(x + math.cos(angle) * s * 0.5) % SIZE, int(y + math.sin(angle) * s * 0.5) % SIZE
            alpha[py][px] = max(alpha[py][px], strength * (1 - s / (length * 2)) ** 0.3)
    return [[(205, 205, 200, int(255 * a)) for a in row] for row in alpha]


def dirt_map():
    coarse, fine = value_noise(5, 6), value_noise(6, 24)
    rows = []
    for y in range(SIZE):
        low = (y / (SIZE - 1)) ** 1.5  # mud climbs up from the sills
        row = []
        for x in range(SIZE):
            v = 0.55 * coarse[y][x] + 0.45 * fine[y][x]
            v = min(1.0, max(0.0, (v - 0.35) * 2.2 + low * 0.6))
            row.append((int(255 * v),))
        rows.append(row)
    return rows


def dirt_albedo():
    n = value_noise(7, 16)
    dark, light = (62, 50, 36), (120, 98, 70)
    return [[tuple(int(d + (l - d) * v) for d, l in zip(dark, light)) for v in row] for row in n]


def make(textures_dir):
    save_png(os.path.join(textures_dir, "Scratch", "ScratchAlbedo.png"), scratches(), 4)
    save_png(os.path.join(textures_dir, "Dirt", "DirtMap.png"), dirt_map(), 1)
    save_png(os.path.join(textures_dir, "Dirt", "DirtAlbedo.png"), dirt_albedo(), 3)


if __name__ == "__main__":
    make(os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Textures")))
