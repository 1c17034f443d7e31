# The metallic flakes under the cars' clear coat, one texture per flake level, drawn in plain
# Python from fixed seeds: each flake is a small square cell whose colour tips the highlight's
# normal (mid-grey is flat) and sets how bright it glints; a share of flakes catch the light hard.
# Higher levels are coarser flakes. The paint tiles the texture ten times across the body.
#   python3 tools/art/smk_flake_textures.py   (build_all.py runs it with the other textures)
import os
import random

from smk_wear_textures import save_png

SIZE = 64
# (flake size in texels, share of flakes that sparkle, how far a flake tips)
LEVELS = [(1, 0.10, 0.18), (2, 0.16, 0.26), (4, 0.22, 0.34), (8, 0.3, 0.42)]


def flakes(level):
    cell, sparkle, tilt = LEVELS[level]
    rng = random.Random(100 + level)
    cells = SIZE // cell
    grid = []
    for _ in range(cells):
        row = []
        for _ in range(cells):
            glint = 1.0 if rng.random() < sparkle else 0.55 + 0.25 * rng.random()
            tip = [0.5 + (rng.random() - 0.5) * 2.0 * tilt for _ in range(2)]
            row.append((tip[0] * glint * 1.6, tip[1] * glint * 1.6, glint))
        grid.append(row)
    out = []
    for y in range(SIZE):
        out.append([tuple(min(255, int(255 * v)) for v in grid[y // cell][x // cell]) for x in range(SIZE)])
    return out


def make(textures_dir):
    for level in range(len(LEVELS)):
        save_png(os.path.join(textures_dir, f"Flakes{level}.png"), flakes(level), 3)


if __name__ == "__main__":
    make(os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Textures")))
