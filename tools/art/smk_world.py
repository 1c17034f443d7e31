# The open map's models: trees and bushes, street lights, guard rails, the ramps' boards, the props
# the stunts break (cones, barrels, fences, crates, signs), roof-top units, the mystery box and the
# menu's turntable garage. Each is one glb in assets/Models/World/, its origin on the ground at the
# model's foot, facing +z.
import math
import os

import bpy

import smk_geo as geo


def _tex(textures, name):
    return os.path.join(textures, name + ".png")


def tree_round(m):
    p = geo.Part()
    p.cylinder(0.18, 2.6, (0, 1.3, 0), m["bark"], axis="y", segments=6, radius2=0.12)
    for (x, y, z, r) in ((0, 3.4, 0, 1.6), (0.75, 2.9, 0.35, 1.15), (-0.2, 4.2, -0.2, 1.1)):
        _blob(p, (x, y, z), r, m["leaves"])
    return p.finish("Tree", smooth_angle=60.0)


def tree_pine(m):
    p = geo.Part()
    p.cylinder(0.16, 2.0, (0, 1.0, 0), m["bark"], axis="y", segments=7)
    for i, (y, r, h) in enumerate(((2.2, 1.7, 2.4), (3.5, 1.35, 2.1), (4.7, 0.95, 1.8))):
        p.cylinder(r, h, (0, y + h / 2, 0), m["pine"], axis="y", segments=9, radius2=0.05)
    return p.finish("Pine", smooth_angle=60.0)


def bush(m):
    p = geo.Part()
    for (x, y, z, r) in ((0, 0.5, 0, 0.75), (0.6, 0.4, 0.2, 0.55)):
        _blob(p, (x, y, z), r, m["leaves"])
    return p.finish("Bush", smooth_angle=60.0)


def _blob(p, at, r, mat):
    """A lumpy low-poly ball: two rings of a squashed sphere with jittered points."""
    rings = []
    steps = [(-0.85, 0.45), (-0.2, 1.0), (0.45, 0.9), (0.9, 0.35)]
    for k, (yy, rr) in enumerate(steps):
        ring = []
        for i in range(7):
            a = 2 * math.pi * (i + 0.5 * (k % 2)) / 7
            j = 1.0 + 0.12 * math.sin(7 * a + 3 * k)
            ring.append((at[0] + math.cos(a) * rr * r * j, at[1] + yy * r * 0.85, at[2] + math.sin(a) * rr * r * j))
        rings.append(ring)
    p.loft(rings, mat)


def street_light(m):
    p = geo.Part()
    p.cylinder(0.16, 0.5, (0, 0.25, 0), m["steel"], axis="y", segments=8)
    p.cylinder(0.09, 7.5, (0, 3.75, 0), m["steel"], axis="y", segments=8, radius2=0.06)
    p.box((0.08, 0.08, 1.9), (0, 7.45, 0.9), m["steel"])
    p.box((0.34, 0.12, 0.7), (0, 7.38, 1.75), m["steel"])
    p.box((0.28, 0.03, 0.6), (0, 7.31, 1.75), m["lamp"])
    return p.finish("StreetLight", smooth_angle=40.0)


def guard_rail(m):
    """Four metres of rail along +z: two posts and a W-beam at bumper height."""
    p = geo.Part()
    for z in (-1.5, 1.5):
        p.box((0.12, 0.75, 0.12), (0, 0.375, z), m["steel"])
    ring = [(0.12, 0.45), (0.2, 0.52), (0.12, 0.6), (0.2, 0.68), (0.12, 0.75), (0.1, 0.75), (0.1, 0.45)]
    rings = [[(x, y, z) for x, y in ring] for z in (-2.0, 2.0)]
    p.loft(rings, m["rail"])
    return p.finish("GuardRail", smooth_angle=30.0)


def cone(m):
    p = geo.Part()
    p.box((0.42, 0.04, 0.42), (0, 0.02, 0), m["cone"])
    p.cylinder(0.16, 0.68, (0, 0.38, 0), m["cone"], axis="y", segments=12, radius2=0.03)
    p.cylinder(0.122, 0.12, (0, 0.3, 0), m["white"], axis="y", segments=12, radius2=0.1)
    return p.finish("Cone", smooth_angle=50.0)


def barrel(m):
    p = geo.Part()
    p.cylinder(0.3, 0.9, (0, 0.45, 0), m["barrel"], axis="y", segments=14)
    for y in (0.25, 0.65):
        p.cylinder(0.31, 0.05, (0, y, 0), m["steel"], axis="y", segments=14)
    return p.finish("Barrel", smooth_angle=50.0)


def fence(m):
    """A 2.5 m wooden fence panel across x."""
    p = geo.Part()
    for x in (-1.2, 1.2):
        p.box((0.1, 1.1, 0.1), (x, 0.55, 0), m["wood"])
    for y in (0.35, 0.8):
        p.box((2.5, 0.12, 0.04), (0, y, 0.06), m["wood"])
    for i in range(9):
        p.box((0.16, 1.0, 0.025), (-1.0 + i * 0.25, 0.5, 0.095), m["plank"])
    return p.finish("Fence", smooth_angle=30.0)


def crate(m):
    p = geo.Part()
    p.box((0.9, 0.9, 0.9), (0, 0.45, 0), m["plank"])
    for s in (-1, 1):
        for axis in range(3):
            size = [0.94, 0.94, 0.94]
            size[axis] = 0.1
            at = [0.0, 0.45, 0.0]
            at[axis] += s * 0.43
            for k in range(2):
                strip = list(size)
                strip[(axis + 1) % 3] = 0.12
                pos = list(at)
                pos[(axis + 1) % 3] += (-1 if k else 1) * 0.41
                p.box(tuple(strip), tuple(pos), m["wood"])
    return p.finish("Crate", smooth_angle=30.0)


def sign(m):
    p = geo.Part()
    p.cylinder(0.045, 2.2, (0, 1.1, 0), m["steel"], axis="y", segments=8)
    p.box((0.8, 0.8, 0.04), (0, 2.1, 0.06), m["signface"], yaw=0)
    p.box((0.7, 0.14, 0.02), (0, 2.1, 0.09), m["white"])
    return p.finish("Sign", smooth_angle=30.0)


def roof_unit(m):
    p = geo.Part()
    p.box((2.2, 1.2, 1.6), (0, 0.6, 0), m["steel"])
    p.cylinder(0.5, 0.1, (0, 1.22, 0.2), m["rail"], axis="y", segments=12)
    p.box((2.3, 0.1, 1.7), (0, 0.05, 0), m["rail"])
    return p.finish("RoofUnit", smooth_angle=30.0)


def water_tank(m):
    p = geo.Part()
    for x in (-0.8, 0.8):
        for z in (-0.8, 0.8):
            p.box((0.12, 1.6, 0.12), (x, 0.8, z), m["wood"])
    p.cylinder(1.25, 2.2, (0, 2.7, 0), m["plank"], axis="y", segments=12)
    p.cylinder(1.35, 0.6, (0, 4.1, 0), m["roof"], axis="y", segments=12, radius2=0.1)
    return p.finish("WaterTank", smooth_angle=40.0)


def mystery_box(m):
    p = geo.Part()
    s = 0.5
    # Each face its own quad, mapped to the whole texture, so every side shows the question mark.
    # The quads are wound outward in the game's frame; loose faces give the normal recalculation
    # nothing to go by, so each is laid down reversed to come out right in Blender's mirrored frame.
    # The game reads a model's texture rows bottom up, so the top corners take v = 0.
    corners = [(-s, -s, -s), (s, -s, -s), (s, s, -s), (-s, s, -s), (-s, -s, s), (s, -s, s), (s, s, s), (-s, s, s)]
    quads = [(4, 5, 6, 7), (1, 0, 3, 2), (5, 1, 2, 6), (0, 4, 7, 3), (7, 6, 2, 3), (0, 1, 5, 4)]
    for q in quads:
        pts = [(corners[i][0], corners[i][1] + 0.8, corners[i][2]) for i in q]
        p.face(pts[::-1], m["mystery"], uvs=[(0, 0), (1, 0), (1, 1), (0, 1)])
    obj = p.finish("MysteryBox", smooth_angle=20.0)
    geo.bevel(obj, 0.04, segments=2, angle=40.0)
    return obj


def ramp(m):
    """A unit ramp (1 wide, 1 high, 1 long, rising along +z) the map scales to each ramp's size."""
    p = geo.Part()
    foot_l, foot_r, top_l, top_r = (-0.5, 0, 0), (0.5, 0, 0), (-0.5, 1, 1), (0.5, 1, 1)
    back_l, back_r = (-0.5, 0, 1), (0.5, 0, 1)
    p.face([foot_l, foot_r, top_r, top_l], m["chevrons"], uvs=[(0, 0), (1, 0), (1, 1), (0, 1)])
    p.face([back_r, back_l, top_l, top_r], m["steel"])
    p.face([foot_r, back_r, top_r], m["steel"])
    p.face([foot_l, top_l, back_l], m["steel"])
    p.face([foot_l, back_l, back_r, foot_r], m["steel"])
    return p.finish("Ramp", smooth_angle=10.0)


def garage(m):
    """The menu's showroom: a round turntable on a glossy floor in a ring of wall panels with light
    strips between them (no ceiling: nothing may throw a shadow on the turntable)."""
    p = geo.Part()
    p.cylinder(3.3, 0.18, (0, 0.09, 0), m["turntable"], axis="y", segments=48)
    p.cylinder(3.38, 0.06, (0, 0.03, 0), m["lightstrip"], axis="y", segments=48)
    p.box((34, 0.1, 34), (0, -0.05, 0), m["floor"])
    panels, radius = 20, 12.5
    width = 2 * math.pi * radius / panels
    for i in range(panels):
        a = 2 * math.pi * i / panels
        x, z = math.sin(a) * radius, math.cos(a) * radius
        yaw = math.degrees(a)
        p.box((width * 0.92, 6.0, 0.3), (x, 3.0, z), m["wall"], yaw=yaw)
        b = a + math.pi / panels  # a light strip in each gap, a little in front of the wall
        p.box((0.16, 5.0, 0.12), (math.sin(b) * (radius - 0.25), 3.0, math.cos(b) * (radius - 0.25)),
              m["lightstrip"], yaw=math.degrees(b))
        p.box((width * 0.92, 0.5, 0.32), (x, 0.25, z), m["trimdark"], yaw=yaw)
    return p.finish("Garage", smooth_angle=30.0)


def mats(textures):
    return dict(
        bark=geo.material("Bark", (0.3, 0.2, 0.12), rough=0.9),
        leaves=geo.material("Leaves", (0.22, 0.45, 0.16), rough=0.8),
        pine=geo.material("PineNeedles", (0.12, 0.32, 0.16), rough=0.8),
        steel=geo.material("Steel", (0.45, 0.47, 0.5), rough=0.4, metal=0.8),
        rail=geo.material("Galvanised", (0.7, 0.72, 0.74), rough=0.3, metal=0.9),
        lamp=geo.material("LampGlow", (1.0, 0.93, 0.75), emit=(1.0, 0.9, 0.7)),
        cone=geo.material("ConeOrange", (0.95, 0.35, 0.05), rough=0.5),
        white=geo.material("White", (0.92, 0.92, 0.9), rough=0.4),
        barrel=geo.material("BarrelBlue", (0.1, 0.3, 0.6), rough=0.4),
        wood=geo.material("Wood", (0.42, 0.28, 0.16), rough=0.8),
        plank=geo.material("Plank", (0.62, 0.46, 0.28), rough=0.8),
        signface=geo.material("SignBlue", (0.1, 0.3, 0.75), rough=0.4),
        roof=geo.material("RoofDark", (0.25, 0.22, 0.2), rough=0.8),
        mystery=geo.material("MysteryBox", (1, 1, 1), emit=(0.35, 0.2, 0.02),
                             texture=_tex(textures, "MysteryBox")),
        chevrons=geo.material("Chevrons", (1, 1, 1), rough=0.6, texture=_tex(textures, "Chevrons")),
        turntable=geo.material("Turntable", (0.18, 0.18, 0.2), rough=0.3, metal=0.5),
        lightstrip=geo.material("LightStrip", (0.9, 0.95, 1.0), emit=(0.8, 0.9, 1.0)),
        floor=geo.material("GarageFloor", (0.2, 0.2, 0.22), rough=0.2),
        wall=geo.material("GarageWall", (0.34, 0.36, 0.42), rough=0.7),
        trimdark=geo.material("GarageSkirting", (0.08, 0.08, 0.09), rough=0.5),
    )


MODELS = {
    "Tree": tree_round, "Pine": tree_pine, "Bush": bush, "StreetLight": street_light, "GuardRail": guard_rail,
    "Cone": cone, "Barrel": barrel, "Fence": fence, "Crate": crate, "Sign": sign, "RoofUnit": roof_unit,
    "WaterTank": water_tank, "MysteryBox": mystery_box, "Ramp": ramp, "Garage": garage,
}


def make(out_dir, textures):
    report = {}
    for name, fn in MODELS.items():
        geo.reset_scene()
        obj = fn(mats(textures))
        obj.name = name
        report[name] = geo.triangles([obj])
        geo.export(f"{out_dir}/{name}.glb")
    return report
