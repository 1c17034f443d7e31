# Geometry helpers for the game's Blender scripts.
#
# Everything is written in the game's own frame (x right, y up, z forward, metres) and turned into
# Blender's frame only when a vertex is made, so a car's numbers read like the car blueprint's.
# Blender's glTF exporter turns its z-up frame into glTF's y-up one, and the game's loader mirrors
# glTF's x, which brings every point back to exactly the game coordinates written here.
import math

import bmesh
import bpy
from mathutils import Vector


def to_blender(p):
    x, y, z = p
    return Vector((-x, -z, y))


def reset_scene():
    bpy.ops.wm.read_factory_settings(use_empty=True)


# ---------------------------------------------------------------- materials
_materials = {}


def material(name, color, rough=0.5, metal=0.0, emit=None, alpha=1.0, texture=None):
    """One shared material per name: a principled BSDF in one colour, optionally textured."""
    m = bpy.data.materials.get(name)
    if m is not None:
        return m
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (*color, 1.0)
    bsdf.inputs["Roughness"].default_value = rough
    bsdf.inputs["Metallic"].default_value = metal
    if emit is not None:
        bsdf.inputs["Emission"].default_value = (*emit, 1.0)
        bsdf.inputs["Emission Strength"].default_value = 1.0
    if alpha < 1.0:
        bsdf.inputs["Alpha"].default_value = alpha
        m.blend_method = "BLEND"
    if texture is not None:
        img = bpy.data.images.load(texture)
        node = m.node_tree.nodes.new("ShaderNodeTexImage")
        node.image = img
        m.node_tree.links.new(node.outputs["Color"], bsdf.inputs["Base Color"])
    return m


# ---------------------------------------------------------------- mesh building
class Part:
    """A bmesh being built in game coordinates, with a material per face."""

    def __init__(self):
        self.bm = bmesh.new()
        self.uv = self.bm.loops.layers.uv.new("UVMap")
        self.slots = []

    def slot(self, mat):
        if mat not in self.slots:
            self.slots.append(mat)
        return self.slots.index(mat)

    def face(self, points, mat, uvs=None):
        verts = [self.bm.verts.new(to_blender(p)) for p in points]
        f = self.bm.faces.new(verts)
        f.material_index = self.slot(mat)
        if uvs:
            for loop, uv in zip(f.loops, uvs):
                loop[self.uv].uv = uv
        return f

    def loft(self, rings, mat, cap_start=True, cap_end=True, closed=True, start_mat=None, end_mat=None):
        """Quads between consecutive rings of points (same count), capped at both ends."""
        vrings = [[self.bm.verts.new(to_blender(p)) for p in ring] for ring in rings]
        idx = self.slot(mat)
        faces = []
        n = len(rings[0])
        for a, b in zip(vrings, vrings[1:]):
            for i in range(n if closed else n - 1):
                j = (i + 1) % n
                f = self.bm.faces.new((a[i], a[j], b[j], b[i]))
                f.material_index = idx
                faces.append(f)
        caps = []
        if cap_start:
            f = self.bm.faces.new(list(reversed(vrings[0])))
            f.material_index = self.slot(start_mat or mat)
            caps.append(f)
        if cap_end:
            f = self.bm.faces.new(vrings[-1])
            f.material_index = self.slot(end_mat or mat)
            caps.append(f)
        return faces, caps

    def box(self, size, at, mat, yaw=0.0, pitch=0.0, taper=1.0):
        """A box of `size` centred at `at`, turned by yaw then pitch (degrees); the top can taper."""
        sx, sy, sz = (s / 2 for s in size)
        rings = []
        for y in (-sy, sy):
            k = taper if y > 0 else 1.0
            rings.append([(-sx * k, y, -sz * k), (sx * k, y, -sz * k), (sx * k, y, sz * k), (-sx * k, y, sz * k)])
        rings = [[_pose(p, at, yaw, pitch) for p in r] for r in rings]
        self.loft(rings, mat)

    def cylinder(self, radius, length, at, mat, axis="x", segments=12, radius2=None):
        """A capped cylinder (or cone with radius2) along an axis, centred at `at`."""
        radius2 = radius if radius2 is None else radius2
        rings = []
        for t, r in ((-0.5, radius), (0.5, radius2)):
            ring = []
            for i in range(segments):
                a = 2 * math.pi * i / segments
                u, v = math.cos(a) * r, math.sin(a) * r
                if axis == "x":
                    p = (t * length, u, v)
                elif axis == "y":
                    p = (u, t * length, v)
                else:
                    p = (u, v, t * length)
                ring.append((p[0] + at[0], p[1] + at[1], p[2] + at[2]))
            rings.append(ring)
        self.loft(rings, mat)

    def lathe(self, profile, at, mat, segments=16, axis_sign=1.0):
        """Turns a (radius, offset along x) profile about the x axis: tyres, rims, hubs."""
        rings = []
        for r, off in profile:
            ring = []
            for i in range(segments):
                a = 2 * math.pi * i / segments
                ring.append((at[0] + axis_sign * off, at[1] + math.cos(a) * r, at[2] + math.sin(a) * r))
            rings.append(ring)
        return self.loft(rings, mat, cap_start=profile[0][0] > 0, cap_end=profile[-1][0] > 0)

    def finish(self, name, smooth_angle=40.0, recalc=True, parent=None):
        if recalc:
            bmesh.ops.recalc_face_normals(self.bm, faces=self.bm.faces)
        mesh = bpy.data.meshes.new(name)
        self.bm.to_mesh(mesh)
        self.bm.free()
        for m in self.slots:
            mesh.materials.append(m)
        obj = bpy.data.objects.new(name, mesh)
        bpy.context.scene.collection.objects.link(obj)
        mesh.use_auto_smooth = True
        mesh.auto_smooth_angle = math.radians(smooth_angle)
        for p in mesh.polygons:
            p.use_smooth = True
        if parent is not None:
            obj.parent = parent
        return obj


def _pose(p, at, yaw, pitch):
    x, y, z = p
    if pitch:
        c, s = math.cos(math.radians(pitch)), math.sin(math.radians(pitch))
        y, z = y * c - z * s, y * s + z * c
    if yaw:
        c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
        x, z = x * c + z * s, -x * s + z * c
    return (x + at[0], y + at[1], z + at[2])


def empty(name, at=(0, 0, 0), parent=None):
    obj = bpy.data.objects.new(name, None)
    bpy.context.scene.collection.objects.link(obj)
    obj.location = to_blender(at)
    if parent is not None:
        obj.parent = parent
    return obj


def bevel(obj, width, segments=2, angle=35.0):
    mod = obj.modifiers.new("Bevel", "BEVEL")
    mod.width = width
    mod.segments = segments
    mod.limit_method = "ANGLE"
    mod.angle_limit = math.radians(angle)
    mod.harden_normals = False
    return mod


def cut(obj, cutter):
    """Subtracts the cutter (wheel arches) and removes it."""
    mod = obj.modifiers.new("Cut", "BOOLEAN")
    mod.operation = "DIFFERENCE"
    mod.solver = "EXACT"
    mod.object = cutter
    bpy.context.view_layer.objects.active = obj
    bpy.ops.object.modifier_apply(modifier=mod.name)
    bpy.data.objects.remove(cutter, do_unlink=True)


def apply_modifiers(obj):
    bpy.context.view_layer.objects.active = obj
    for mod in list(obj.modifiers):
        bpy.ops.object.modifier_apply(modifier=mod.name)


def triangles(objs):
    total = 0
    for o in objs:
        if o.type != "MESH":
            continue
        deps = o.evaluated_get(bpy.context.evaluated_depsgraph_get())
        mesh = deps.to_mesh()
        total += sum(len(p.vertices) - 2 for p in mesh.polygons)
        deps.to_mesh_clear()
    return total


def export(path):
    bpy.ops.export_scene.gltf(
        filepath=path,
        export_format="GLB",
        export_apply=True,
        export_yup=True,
        export_normals=True,
        export_texcoords=True,
        export_materials="EXPORT",
        export_cameras=False,
        export_lights=False,
        export_animations=False,
        export_skins=False,
        export_morph=False,
    )
