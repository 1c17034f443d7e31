# Regenerates every model and texture of the game into assets/:
#   blender -b --factory-startup -P tools/art/build_all.py
# (Debian's blender needs python3-numpy for its glTF exporter.) The outputs are committed, so
# neither players nor CI need Blender.
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))

import smk_cars  # noqa: E402
import smk_flake_textures  # noqa: E402
import smk_textures  # noqa: E402
import smk_wear_textures  # noqa: E402
import smk_world  # noqa: E402


def main():
    only = os.environ.get("SMK_ART_ONLY", "")
    textures = os.path.join(ASSETS, "Textures")
    models = os.path.join(ASSETS, "Models")
    for d in (textures, os.path.join(models, "Cars"), os.path.join(models, "World")):
        os.makedirs(d, exist_ok=True)
    if only in ("", "textures"):
        smk_textures.make(textures)
        smk_wear_textures.make(textures)
        smk_flake_textures.make(textures)
    if only in ("", "cars"):
        for name, tris in smk_cars.make(os.path.join(models, "Cars")).items():
            print(f"car {name}: {tris} triangles")
    if only in ("", "world"):
        for name, tris in smk_world.make(os.path.join(models, "World"), textures).items():
            print(f"world {name}: {tris} triangles")


main()
