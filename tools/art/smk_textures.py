# The game's tiling textures, drawn with numpy from fixed seeds so every run gives the same files:
# asphalt (plain and with lane markings), kerbs, pavement, grass, dirt, facades, roofs, the ramps'
# chevrons and the mystery box. Each tiles seamlessly; the game builds their mipmaps on upload.
import struct
import zlib

import numpy as np

SIZE = 256


def save_png(path, rgb):
    """Writes an RGB uint8 array as a PNG (no image library needed inside Blender)."""
    h, w, _ = rgb.shape
    raw = b"".join(b"\x00" + rgb[y].tobytes() for y in range(h))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def noise(seed, cells, size=SIZE):
    """Smooth value noise in 0..1 that wraps around (tiles) with `cells` lattice cells."""
    rng = np.random.default_rng(seed)
    lattice = rng.random((cells, cells))
    t = np.arange(size) * cells / size
    i0 = np.floor(t).astype(int) % cells
    i1 = (i0 + 1) % cells
    f = t - np.floor(t)
    f = f * f * (3 - 2 * f)
    rows = lattice[i0][:, i0] * (1 - f)[None, :] + lattice[i0][:, i1] * f[None, :]
    rows2 = lattice[i1][:, i0] * (1 - f)[None, :] + lattice[i1][:, i1] * f[None, :]
    return rows * (1 - f)[:, None] + rows2 * f[:, None]


def fractal(seed, base=4, octaves=4, size=SIZE):
    out = np.zeros((size, size))
    amp, total = 1.0, 0.0
    for o in range(octaves):
        out += amp * noise(seed + o, base * 2 ** o, size)
        total += amp
        amp *= 0.5
    return out / total


def grain(seed, size=SIZE):
    return np.random.default_rng(seed).random((size, size))


def colorize(value, dark, light):
    dark, light = np.array(dark, float), np.array(light, float)
    v = np.clip(value, 0, 1)[..., None]
    return dark + (light - dark) * v


def to_u8(img):
    return np.clip(img * 255 + 0.5, 0, 255).astype(np.uint8)


def asphalt(seed=1):
    # Mostly fine aggregate; the broad patches stay faint so a tile's repeat is not seen.
    v = 0.25 * fractal(seed, 4, 4) + 0.75 * grain(seed + 10)
    return colorize(v, (0.16, 0.16, 0.17), (0.28, 0.28, 0.29))


def asphalt_lanes():
    """Across the road (u) edge lines and a dashed centre line; along it (v) one dash per tile."""
    img = asphalt(2)
    u = (np.arange(SIZE) + 0.5) / SIZE
    v = u[:, None]
    white = np.array((0.86, 0.86, 0.82))
    wear = 0.75 + 0.25 * fractal(40, 8, 3)[..., None]
    edge = ((u > 0.04) & (u < 0.052)) | ((u > 0.948) & (u < 0.96))
    centre = (np.abs(u - 0.5) < 0.006)[None, :] & (v < 0.5)
    mask = np.broadcast_to(edge[None, :], (SIZE, SIZE)) | centre
    img = np.where(mask[..., None], white * wear, img)
    return img


def highway_lanes():
    """Four lanes: a double centre line, dashed lane dividers and edge lines."""
    img = asphalt(3)
    u = (np.arange(SIZE) + 0.5) / SIZE
    v = u[:, None]
    white = np.array((0.86, 0.86, 0.82))
    yellow = np.array((0.85, 0.66, 0.12))
    wear = 0.75 + 0.25 * fractal(41, 8, 3)[..., None]
    edge = ((u > 0.075) & (u < 0.083)) | ((u > 0.917) & (u < 0.925))
    centre = (np.abs(u - 0.492) < 0.003) | (np.abs(u - 0.508) < 0.003)
    dashes = ((np.abs(u - 0.29) < 0.003) | (np.abs(u - 0.71) < 0.003))[None, :] & (v < 0.4)
    img = np.where(np.broadcast_to(edge[None, :], (SIZE, SIZE))[..., None] | dashes[..., None], white * wear, img)
    return np.where(np.broadcast_to(centre[None, :], (SIZE, SIZE))[..., None], yellow * wear, img)


def kerb():
    v = (np.arange(SIZE) + 0.5) / SIZE
    red = np.array((0.72, 0.1, 0.08))
    white = np.array((0.88, 0.88, 0.86))
    stripe = ((v * 4) % 1.0 < 0.5)[:, None, None]
    img = np.where(stripe, red, white) * (0.85 + 0.15 * fractal(50, 8, 3))[..., None]
    return np.broadcast_to(img, (SIZE, SIZE, 3)).copy()


def pavement():
    base = colorize(0.5 * fractal(60, 8, 3) + 0.5 * grain(61), (0.5, 0.5, 0.48), (0.68, 0.67, 0.64))
    t = (np.arange(SIZE) + 0.5) / SIZE
    joint = (np.abs(((t * 4) % 1.0) - 0.5) > 0.475)
    mask = joint[None, :] | joint[:, None]
    return np.where(mask[..., None], base * 0.62, base)


def grass():
    v = 0.6 * fractal(70, 4, 5) + 0.4 * grain(71)
    img = colorize(v, (0.16, 0.3, 0.09), (0.36, 0.52, 0.18))
    patches = fractal(72, 2, 3)[..., None]
    return img * (0.85 + 0.3 * patches)


def dirt():
    v = 0.6 * fractal(80, 4, 5) + 0.4 * grain(81)
    img = colorize(v, (0.3, 0.22, 0.14), (0.52, 0.41, 0.28))
    pebbles = (grain(82) > 0.985)[..., None]
    return np.where(pebbles, img * 1.35, img)


def facade(style):
    """One bay by one floor of a building's wall: plaster or brick around a framed window."""
    t = (np.arange(SIZE) + 0.5) / SIZE
    u, v = np.meshgrid(t, t)
    wall = colorize(0.5 * fractal(90 + style, 8, 3) + 0.5 * grain(95 + style), (0.78, 0.76, 0.72), (0.95, 0.94, 0.9))
    if style == 1:  # brick courses
        rows = (v * 16) % 1.0
        offset = (np.floor(v * 16) % 2) * 0.5
        cols = (u * 8 + offset) % 1.0
        mortar = (rows < 0.12) | (cols < 0.06)
        wall = np.where(mortar[..., None], wall * 1.05, wall * np.array((0.92, 0.62, 0.52)))
    x0, x1, y0, y1 = [(0.2, 0.8, 0.25, 0.85), (0.28, 0.72, 0.2, 0.8), (0.08, 0.92, 0.15, 0.9)][style]
    frame = 0.025
    win = (u > x0) & (u < x1) & (v > y0) & (v < y1)
    inner = (u > x0 + frame) & (u < x1 - frame) & (v > y0 + frame) & (v < y1 - frame)
    glass = colorize(0.55 * (1 - v) + 0.45 * fractal(99 + style, 2, 2), (0.1, 0.14, 0.2), (0.35, 0.45, 0.55))
    mullion = np.abs(u - 0.5) < 0.012
    img = np.where(win[..., None], np.array((0.25, 0.25, 0.27)), wall)
    img = np.where((inner & ~mullion)[..., None], glass, img)
    sill = (u > x0 - 0.02) & (u < x1 + 0.02) & (v > y1) & (v < y1 + 0.035)
    return np.where(sill[..., None], np.array((0.62, 0.61, 0.6)), img)


def roof():
    v = 0.5 * fractal(110, 8, 3) + 0.5 * grain(111)
    return colorize(v, (0.3, 0.3, 0.31), (0.45, 0.44, 0.43))


def chevrons():
    t = (np.arange(SIZE) + 0.5) / SIZE
    u, v = np.meshgrid(t, t)
    band = ((v * 2 + np.abs(u - 0.5) * 2) % 1.0) < 0.5
    img = np.where(band[..., None], np.array((0.95, 0.72, 0.05)), np.array((0.08, 0.08, 0.08)))
    return img * (0.88 + 0.12 * fractal(120, 8, 3))[..., None]


# A question mark on a 5 x 7 grid, for the mystery box.
QUESTION = ["01110", "10001", "00001", "00110", "00100", "00000", "00100"]


def mystery():
    t = (np.arange(SIZE) + 0.5) / SIZE
    u, v = np.meshgrid(t, t)
    img = colorize(0.4 + 0.6 * (1 - np.hypot(u - 0.5, v - 0.5) * 1.6), (0.85, 0.35, 0.02), (1.0, 0.75, 0.1))
    border = (u < 0.07) | (u > 0.93) | (v < 0.07) | (v > 0.93)
    img = np.where(border[..., None], np.array((0.5, 0.12, 0.55)), img)
    gx = np.floor((u - 0.25) / 0.1).astype(int)
    gy = np.floor((v - 0.15) / 0.1).astype(int)
    mark = np.zeros_like(u, bool)
    for y, row in enumerate(QUESTION):
        for x, ch in enumerate(row):
            if ch == "1":
                mark |= (gx == x) & (gy == y)
    return np.where(mark[..., None], np.array((1.0, 1.0, 0.96)), img)


TEXTURES = {
    "Asphalt": asphalt, "AsphaltLanes": asphalt_lanes, "HighwayLanes": highway_lanes, "Kerb": kerb, "Pavement": pavement, "Grass": grass,
    "Dirt": dirt, "FacadePlaster": lambda: facade(0), "FacadeBrick": lambda: facade(1),
    "FacadeGlass": lambda: facade(2), "Roof": roof, "Chevrons": chevrons, "MysteryBox": mystery,
}


def make(out_dir):
    for name, fn in TEXTURES.items():
        save_png(f"{out_dir}/{name}.png", to_u8(fn()))
