# The eight catalogue cars as low-poly models.
#
# Each car is lofted from cross-sections along its length (a bevelled, smooth-shaded lower body with
# wheel arches cut out, a cabin whose windows are inset panes), dressed with trim, lamps, an interior
# and a driver seat point, and gets four wheels as separate nodes at the vehicle package's wheel
# positions. The sizes are the car blueprints' (src/content/CarTemplates.cpp); the game's test checks
# that the wheel nodes sit where the wheel colliders are.
import math

import bpy
import bmesh

import smk_geo as geo

# name: body (w, h, l), wheelbase, track, wheel radius, ground clearance, lower body height,
# cabin (length, height, forward, width share), spoiler 0/1/2, scoop, rack, flares, and the shape:
# nose drop, tail drop, windscreen rake, rear rake, nose length share
CARS = {
    "Kestrel": dict(size=(1.74, 0.95, 4.05), wb=2.45, track=1.5, r=0.31, clear=0.18, height=0.5,
                    cabin=(1.75, 0.45, -0.25, 0.84), spoiler=1, scoop=False, rack=False, flares=False,
                    nose=0.16, tail=0.06, rake=0.62, rear=0.55),
    "Ronin": dict(size=(1.8, 1.05, 4.45), wb=2.65, track=1.56, r=0.33, clear=0.18, height=0.55,
                  cabin=(2.1, 0.5, -0.3, 0.86), spoiler=2, scoop=False, rack=False, flares=False,
                  nose=0.12, tail=0.04, rake=0.55, rear=0.45),
    "Bison": dict(size=(1.92, 1.05, 4.8), wb=2.85, track=1.62, r=0.35, clear=0.18, height=0.62,
                  cabin=(1.9, 0.48, -0.55, 0.84), spoiler=1, scoop=True, rack=False, flares=False,
                  nose=0.06, tail=0.03, rake=0.5, rear=0.62),
    "Mako": dict(size=(1.86, 0.95, 4.35), wb=2.6, track=1.6, r=0.33, clear=0.18, height=0.5,
                 cabin=(1.9, 0.42, -0.15, 0.82), spoiler=1, scoop=False, rack=False, flares=True,
                 nose=0.18, tail=0.08, rake=0.68, rear=0.6),
    "Dune": dict(size=(1.95, 1.35, 4.5), wb=2.75, track=1.7, r=0.41, clear=0.34, height=0.75,
                 cabin=(2.3, 0.62, -0.2, 0.9), spoiler=0, scoop=False, rack=True, flares=True,
                 nose=0.05, tail=0.02, rake=0.35, rear=0.12),
    "Vortex": dict(size=(1.98, 0.88, 4.5), wb=2.7, track=1.68, r=0.34, clear=0.18, height=0.45,
                   cabin=(1.6, 0.4, 0.1, 0.78), spoiler=2, scoop=False, rack=False, flares=True,
                   nose=0.2, tail=0.05, rake=0.75, rear=0.7),
    "Nimbus": dict(size=(1.72, 1.15, 3.9), wb=2.5, track=1.48, r=0.3, clear=0.18, height=0.58,
                   cabin=(1.9, 0.58, -0.45, 0.9), spoiler=1, scoop=False, rack=False, flares=False,
                   nose=0.12, tail=0.02, rake=0.6, rear=0.12),
    "Falcon": dict(size=(1.9, 1.0, 4.7), wb=2.78, track=1.6, r=0.34, clear=0.18, height=0.52,
                   cabin=(2.2, 0.46, -0.35, 0.84), spoiler=1, scoop=False, rack=False, flares=False,
                   nose=0.14, tail=0.05, rake=0.6, rear=0.58),
}
WHEEL_WIDTH = 0.24
WHEELS = ("FL", "FR", "RL", "RR")


def mats():
    return dict(
        paint=geo.material("Paint", (0.75, 0.1, 0.08), rough=0.3, metal=0.3),
        glass=geo.material("Glass", (0.05, 0.07, 0.1), rough=0.05, alpha=0.6),
        trim=geo.material("Trim", (0.05, 0.05, 0.055), rough=0.6),
        chrome=geo.material("Chrome", (0.7, 0.7, 0.72), rough=0.2, metal=1.0),
        head=geo.material("LampHead", (1.0, 0.97, 0.88), rough=0.1, emit=(0.9, 0.88, 0.8)),
        tail=geo.material("LampTail", (0.75, 0.03, 0.03), rough=0.1, emit=(0.55, 0.0, 0.0)),
        interior=geo.material("Interior", (0.12, 0.11, 0.11), rough=0.8),
        tyre=geo.material("Tyre", (0.06, 0.06, 0.06), rough=0.9),
        rim=geo.material("Rim", (0.55, 0.56, 0.58), rough=0.25, metal=1.0),
    )


def wheel_centre(c, i):
    front, left = i < 2, i % 2 == 0
    return ((-0.5 if left else 0.5) * c["track"], c["r"], (0.5 if front else -0.5) * c["wb"])


# ---------------------------------------------------------------- body
def section(w, yb, yt):
    """The lower body's cross-section: flat floor, rounded sills, a slight shoulder."""
    h = yt - yb
    right = [(0.9 * w, yb), (w, yb + 0.14 * h), (w, yb + 0.6 * h), (0.97 * w, yb + 0.88 * h), (0.88 * w, yt)]
    return right + [(-x, y) for x, y in reversed(right)]


def half_width(c):
    """The body's half width: the blueprint's, but never wider than the tyres' outer walls, so the
    wheels always show beside the body (flares may stick out)."""
    return min(c["size"][0] / 2, c["track"] / 2 + WHEEL_WIDTH / 2 + 0.015)


def body_stations(c):
    _, _, l = c["size"]
    hw = half_width(c)
    yb = c["clear"]
    top = yb + max(c["height"], 2 * c["r"] + 0.13 - yb)
    nose, tail = c["nose"], c["tail"]
    # (z, width share, floor lift, top drop)
    rows = [(-0.5, 0.9, 0.1, tail + 0.08), (-0.48, 0.97, 0.04, tail + 0.02), (-0.42, 1.0, 0.0, tail),
            (-0.15, 1.0, 0.0, 0.0), (0.12, 1.0, 0.0, 0.0), (0.3, 1.0, 0.0, 0.35 * nose),
            (0.44, 0.98, 0.03, 0.85 * nose), (0.5, 0.9, 0.1, nose + 0.06)]
    stations = []
    for z, ws, lift, drop in rows:
        ring = [(x, y, z * l) for x, y in section(hw * ws, yb + lift, top - drop)]
        stations.append(ring)
    return stations, top


def build_lower(c, m):
    stations, top = body_stations(c)
    part = geo.Part()
    part.loft(stations, m["paint"])
    obj = part.finish("LowerBody", smooth_angle=50.0)
    # Wheel arches: a cylinder a little bigger than each wheel, across the whole car.
    for i in range(4):
        x, y, z = wheel_centre(c, i)
        cutter = geo.Part()
        cutter.cylinder(c["r"] + 0.06, 0.9, (math.copysign(half_width(c), x), y, z), m["paint"], axis="x",
                        segments=20)
        geo.cut(obj, cutter.finish("Arch"))
    geo.bevel(obj, 0.025, segments=2, angle=40.0)
    geo.apply_modifiers(obj)
    return obj, top


def cabin_rings(c, top):
    w = half_width(c)
    length, height, forward, share = c["cabin"]
    wb, wr = w * share, w * share * 0.8
    yb, yt = top - 0.02, top + height
    zf, zr = forward + length / 2, forward - length / 2
    rf, rr = c["rake"] * height * 1.6, c["rear"] * height * 1.6
    ring = [(wb, yb), (0.96 * wr + 0.04 * wb, yt - 0.05), (0.88 * wr, yt)]
    ring = ring + [(-x, y) for x, y in reversed(ring)]
    def at(z0, rake_sign, rake, x, y):
        t = (y - yb) / (yt - yb)
        return (x, y, z0 + rake_sign * rake * t)
    front = [at(zf, -1, rf, x, y) for x, y in ring]
    back = [at(zr, 1, rr, x, y) for x, y in ring]
    mid_z = zr + rr + 0.45 * ((zf - rf) - (zr + rr))
    mid = [(x, y, mid_z + (0.5 * (rf - rr)) * (1 - (y - yb) / (yt - yb)) * 0.0) for x, y in ring]
    return [back, mid, front]


def build_cabin(c, top, m):
    part = geo.Part()
    faces, caps = part.loft(cabin_rings(c, top), m["paint"])
    bm = part.bm
    bm.normal_update()
    # Windows: every side face and both ends, inset so pillars and sills stay in the paint.
    windows = [f for f in faces + caps if abs(f.normal.z) < 0.75]
    res = bmesh.ops.inset_individual(bm, faces=windows, thickness=0.07, depth=-0.008)
    glass_idx = part.slot(m["glass"])
    for f in windows:
        f.material_index = glass_idx
    del res
    return part.finish("Cabin", smooth_angle=30.0)


def build_trim(c, top, m):
    _, _, l = c["size"]
    hw = half_width(c)
    w = 2 * hw
    yb = c["clear"]
    part = geo.Part()
    # Bumpers, sills, grille and the diffuser in black trim.
    part.box((w * 0.98, 0.13, 0.16), (0, yb + 0.09, l / 2 - 0.06), m["trim"])
    part.box((w * 0.98, 0.13, 0.16), (0, yb + 0.09, -l / 2 + 0.06), m["trim"])
    part.box((0.5 * w, 0.12, 0.04), (0, top - c["nose"] - 0.16, l / 2 - 0.005), m["trim"])
    for s in (-1, 1):
        part.box((0.06, 0.1, 0.5 * l), (s * (hw + 0.005), yb + 0.06, 0), m["trim"])
    # Mirrors at the foot of the windscreen.
    length, height, forward, share = c["cabin"]
    zf = forward + length / 2 - 0.15
    for s in (-1, 1):
        part.box((0.14, 0.09, 0.16), (s * (hw * share + 0.06), top + 0.1, zf), m["trim"])
    # Twin exhaust tips.
    for s in (-1, 1):
        part.cylinder(0.045, 0.14, (s * 0.3 * w, yb + 0.12, -l / 2 - 0.02), m["chrome"], axis="z", segments=8)
    # Add-ons.
    if c["spoiler"] == 2:
        for s in (-1, 1):
            part.box((0.06, 0.28, 0.1), (s * 0.35 * w, top + 0.12, -l / 2 + 0.28), m["trim"])
    if c["rack"]:
        roof = top + height
        for z in (-0.35, 0.35):
            part.box((hw * share * 1.6, 0.05, 0.05), (0, roof + 0.09, forward + z * length * 0.7), m["trim"])
        for s in (-1, 1):
            part.box((0.05, 0.06, length * 0.8), (s * hw * share * 0.72, roof + 0.05, forward), m["trim"])
        part.box((w * 0.8, 0.22, 0.08), (0, yb + 0.32, l / 2 + 0.06), m["chrome"])  # bull bar
    if c["flares"]:
        # Arches of short black blocks following each wheel arch.
        for i in range(4):
            x, y, z = wheel_centre(c, i)
            s = math.copysign(1, x)
            ar = c["r"] + 0.1
            for k in range(7):
                a = math.radians(10 + 160 * k / 6)
                at = (s * (hw + 0.015), y + math.sin(a) * ar, z + math.cos(a) * ar)
                part.box((0.07, 0.06, 0.21), at, m["trim"], pitch=-(math.degrees(a) - 90))
    return part.finish("Trim", smooth_angle=35.0)


def build_addons(c, top, m):
    """Painted add-ons: lip or wing, bonnet scoop."""
    _, _, l = c["size"]
    w = 2 * half_width(c)
    part = geo.Part()
    if c["spoiler"] == 1:
        part.box((0.9 * w, 0.05, 0.22), (0, top - c["tail"] + 0.02, -l / 2 + 0.14), m["paint"])
    if c["spoiler"] == 2:
        part.box((w, 0.04, 0.32), (0, top + 0.28, -l / 2 + 0.26), m["paint"], pitch=-6)
        for s in (-1, 1):
            part.box((0.03, 0.16, 0.36), (s * w / 2, top + 0.26, -l / 2 + 0.26), m["paint"])
    if c["scoop"]:
        part.box((0.36 * w, 0.12, 0.7), (0, top + 0.04, 0.25 * l), m["paint"], taper=0.8)
    if not part.slots:
        part.bm.free()
        return None
    return part.finish("Addons", smooth_angle=35.0)


def build_lamps(c, top, m):
    _, _, l = c["size"]
    w = 2 * half_width(c)
    part = geo.Part()
    ny = top - c["nose"] - 0.1
    ty = top - c["tail"] - 0.1
    for s in (-1, 1):
        # Tilted back with the nose so the lens lies on it rather than poking out of it.
        part.box((0.34, 0.1, 0.14), (s * 0.31 * w, ny + 0.03, l / 2 - 0.08), m["head"], pitch=-25)
        part.box((0.36, 0.08, 0.05), (s * 0.32 * w, ty + 0.02, -l / 2 + 0.03), m["tail"])
    part.box((0.3 * w, 0.03, 0.03), (0, ty + 0.02, -l / 2 + 0.025), m["tail"])
    return part.finish("Lights", smooth_angle=20.0)


def build_interior(c, top, m):
    w = 2 * half_width(c)
    length, height, forward, share = c["cabin"]
    part = geo.Part()
    floor = c["clear"] + 0.15
    for s in (-1, 1):
        x = s * 0.3 * w
        part.box((0.45, 0.12, 0.5), (x, top - 0.22, forward), m["interior"])
        part.box((0.45, 0.55, 0.1), (x, top + 0.02, forward - 0.3), m["interior"], pitch=-12)
    part.box((w * share * 0.95, 0.2, 0.35), (0, top + 0.02, forward + length / 2 - 0.35), m["interior"])
    part.cylinder(0.17, 0.04, (-0.3 * w, top + 0.12, forward + length / 2 - 0.58), m["interior"], axis="z",
                  segments=10)
    part.box((w * share * 0.9, 0.05, length * 0.9), (0, floor, forward), m["interior"])
    return part.finish("Interior", smooth_angle=30.0)


# ---------------------------------------------------------------- wheels
def build_wheel(c, i, m, parent):
    x, y, z = wheel_centre(c, i)
    hub = geo.empty("Wheel_" + WHEELS[i], (x, y, z), parent)
    out = -1.0 if x < 0 else 1.0  # the wheel's outer face looks away from the car
    r, hw = c["r"], WHEEL_WIDTH / 2
    tyre = geo.Part()
    rr = 0.66 * r
    profile = [(rr, -hw + 0.01), (0.9 * r, -hw), (r, -0.6 * hw), (r, 0.6 * hw), (0.9 * r, hw), (rr, hw - 0.01)]
    tyre.lathe([(a, out * b) for a, b in profile], (0, 0, 0), m["tyre"], segments=18)
    # The tyre is an open tube: close its inside with a barrel so it reads solid.
    tyre.lathe([(rr, out * (hw - 0.01)), (rr * 0.98, -out * (hw - 0.01))], (0, 0, 0), m["tyre"], segments=18)
    t = tyre.finish("Tyre_" + WHEELS[i], smooth_angle=50.0, parent=hub)
    rim = geo.Part()
    dish = out * (hw - 0.03)
    rim.lathe([(0.0, dish + out * 0.012), (0.2 * rr, dish + out * 0.012), (0.25 * rr, dish),
               (rr * 0.99, dish - out * 0.01), (rr * 0.99, -out * (hw - 0.02)), (0.0, -out * (hw - 0.02))],
              (0, 0, 0), m["rim"], segments=16)
    for k in range(5):
        a = 2 * math.pi * k / 5
        cy, cz = math.cos(a) * 0.58 * rr, math.sin(a) * 0.58 * rr
        rim.box((0.03, 0.1 * r, 0.6 * rr), (dish + out * 0.012, cy, cz), m["rim"], pitch=-math.degrees(a) + 90)
    rim_obj = rim.finish("Rim_" + WHEELS[i], smooth_angle=35.0, parent=hub)
    for o in (t, rim_obj):
        o.location = (0, 0, 0)
    return hub


# ---------------------------------------------------------------- a whole car
def build_car(name):
    c = CARS[name]
    m = mats()
    root = geo.empty(name)
    lower, top = build_lower(c, m)
    cabin = build_cabin(c, top, m)
    addons = build_addons(c, top, m)
    # One paintable body: lower body, cabin shell and painted add-ons, with the glass split off.
    bpy.ops.object.select_all(action="DESELECT")
    for o in (lower, cabin, addons):
        if o is not None:
            o.select_set(True)
    bpy.context.view_layer.objects.active = lower
    bpy.ops.object.join()
    body = lower
    bpy.ops.object.select_all(action="DESELECT")
    body.select_set(True)
    bpy.ops.mesh.separate(type="MATERIAL")
    for o in bpy.context.selected_objects:
        mat = o.data.materials[o.active_material_index] if o.data.materials else None
        used = {p.material_index for p in o.data.polygons}
        names = {o.data.materials[k].name for k in used}
        o.name = "Glass" if names == {"Glass"} else "Body"
        o.data.materials.clear()
        o.data.materials.append(m["glass"] if o.name.startswith("Glass") else m["paint"])
        for p in o.data.polygons:
            p.material_index = 0
        del mat
    parts = [o for o in bpy.context.selected_objects]
    parts += [build_trim(c, top, m), build_lamps(c, top, m), build_interior(c, top, m)]
    for o in parts:
        o.parent = root
    w = 2 * half_width(c)
    geo.empty("DriverSeat", (-0.3 * w, c["clear"] + 0.35, c["cabin"][2]), root)
    for i in range(4):
        build_wheel(c, i, m, root)
    return root


def make(out_dir):
    report = {}
    for name in CARS:
        geo.reset_scene()
        build_car(name)
        objs = list(bpy.context.scene.objects)
        report[name] = geo.triangles(objs)
        geo.export(f"{out_dir}/{name}.glb")
    return report
