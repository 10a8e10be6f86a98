"""Building meshes out of simple solids and writing them as DirectX .x text files.

Conventions of the files (the ones the game's loader reads back):
- left-handed, y up; a face's corners run clockwise seen from its front;
- matrices are row-vector matrices (translation in the fourth row), written row by row;
- texture coordinates have v growing downwards (v = 0 is the image's top row).

Every flat face of a solid becomes its own chart in the texture, and the charts are packed
without overlap into the unit square with the same texel density everywhere, so that paint
stamped at one point of the texture lands at one point of the mesh.
"""

import math

# ---- small vector helpers ---------------------------------------------------------------


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def length(a):
    return math.sqrt(dot(a, a))


def normalize(a):
    n = length(a)
    return (0.0, 0.0, 0.0) if n == 0 else mul(a, 1.0 / n)


def rot_y(p, angle):
    c, s = math.cos(angle), math.sin(angle)
    # Row-vector rotation about y (D3D's RotationY): x' = x c - z s, z' = x s + z c.
    return (p[0] * c - p[2] * s, p[1], p[0] * s + p[2] * c)


def rot_x(p, angle):
    c, s = math.cos(angle), math.sin(angle)
    return (p[0], p[1] * c - p[2] * s, p[1] * s + p[2] * c)


def rot_z(p, angle):
    c, s = math.cos(angle), math.sin(angle)
    return (p[0] * c - p[1] * s, p[0] * s + p[1] * c, p[2])


# ---- matrices (row-vector, row-major lists of 16) ----------------------------------------


def m_identity():
    return [1.0, 0, 0, 0, 0, 1.0, 0, 0, 0, 0, 1.0, 0, 0, 0, 0, 1.0]


def m_translation(x, y, z):
    m = m_identity()
    m[12], m[13], m[14] = x, y, z
    return m


def m_rotation_x(a):
    c, s = math.cos(a), math.sin(a)
    return [1.0, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1.0]


def m_mul(a, b):
    out = [0.0] * 16
    for r in range(4):
        for c in range(4):
            out[r * 4 + c] = sum(a[r * 4 + k] * b[k * 4 + c] for k in range(4))
    return out


def m_fmt(m):
    return ",".join(fmt(v) for v in m)


def fmt(v):
    s = "%.6f" % v
    return "0.000000" if s == "-0.000000" else s


# ---- charts and meshes -------------------------------------------------------------------


class Chart:
    """One flat polygon (corners in order around it) with its outward normal."""

    def __init__(self, corners, normal, bone=None):
        self.corners = corners
        self.normal = normalize(normal)
        self.bone = bone
        # A 2D frame in the polygon's plane for its texture coordinates.
        n = self.normal
        ref = (0.0, 1.0, 0.0) if abs(n[1]) < 0.9 else (0.0, 0.0, 1.0)
        self.axis_u = normalize(cross(ref, n))
        self.axis_v = normalize(cross(n, self.axis_u))
        pts = [(dot(c, self.axis_u), -dot(c, self.axis_v)) for c in corners]
        self.min_u = min(p[0] for p in pts)
        self.min_v = min(p[1] for p in pts)
        self.local = [(p[0] - self.min_u, p[1] - self.min_v) for p in pts]
        self.width = max(p[0] for p in self.local)
        self.height = max(p[1] for p in self.local)
        self.uv = None


class Mesh:
    def __init__(self, name):
        self.name = name
        self.charts = []
        # Strips: lists of charts whose texture coordinates are laid side by side, so
        # that a curved surface (a cylinder's side) shares its edges in the texture too.
        self.fixed_uv = []

    def polygon(self, corners, normal, bone=None):
        """Adds a flat polygon; the corner order is fixed up to face `normal`."""
        n = cross(sub(corners[1], corners[0]), sub(corners[2], corners[0]))
        if dot(n, normal) < 0:
            corners = list(reversed(corners))
        self.charts.append(Chart(list(corners), normal, bone))
        return self.charts[-1]

    # Solids ----------------------------------------------------------------------------

    def box(self, center, size, yaw=0.0, bone=None, skip=()):
        hx, hy, hz = size[0] / 2.0, size[1] / 2.0, size[2] / 2.0
        faces = {
            "+x": ((1, 0, 0), [(hx, -hy, -hz), (hx, hy, -hz), (hx, hy, hz), (hx, -hy, hz)]),
            "-x": ((-1, 0, 0), [(-hx, -hy, hz), (-hx, hy, hz), (-hx, hy, -hz), (-hx, -hy, -hz)]),
            "+y": ((0, 1, 0), [(-hx, hy, -hz), (-hx, hy, hz), (hx, hy, hz), (hx, hy, -hz)]),
            "-y": ((0, -1, 0), [(-hx, -hy, hz), (-hx, -hy, -hz), (hx, -hy, -hz), (hx, -hy, hz)]),
            "+z": ((0, 0, 1), [(hx, -hy, hz), (hx, hy, hz), (-hx, hy, hz), (-hx, -hy, hz)]),
            "-z": ((0, 0, -1), [(-hx, -hy, -hz), (-hx, hy, -hz), (hx, hy, -hz), (hx, -hy, -hz)]),
        }
        for key, (n, corners) in faces.items():
            if key in skip:
                continue
            pts = [add(rot_y(c, yaw), center) for c in corners]
            self.polygon(pts, rot_y(n, yaw), bone)

    def wedge(self, center, size, yaw=0.0, bone=None):
        """A ramp: full height at +z, zero at -z."""
        hx, hy, hz = size[0] / 2.0, size[1] / 2.0, size[2] / 2.0
        a, b = (-hx, -hy, -hz), (hx, -hy, -hz)
        c, d = (hx, -hy, hz), (-hx, -hy, hz)
        e, f = (hx, hy, hz), (-hx, hy, hz)
        T = lambda p: add(rot_y(p, yaw), center)
        slope = normalize(cross(sub(f, a), sub(b, a)))
        if slope[1] < 0:
            slope = mul(slope, -1)
        self.polygon([T(p) for p in (a, b, e, f)], rot_y(slope, yaw), bone)
        self.polygon([T(p) for p in (a, d, c, b)], rot_y((0, -1, 0), yaw), bone)
        self.polygon([T(p) for p in (d, f, e, c)], rot_y((0, 0, 1), yaw), bone)
        self.polygon([T(p) for p in (b, c, e)], rot_y((1, 0, 0), yaw), bone)
        self.polygon([T(p) for p in (a, f, d)], rot_y((-1, 0, 0), yaw), bone)

    def cylinder(self, center, radius, height, segments=12, axis="y", bone=None, caps=True,
                 radius_top=None):
        rt = radius if radius_top is None else radius_top

        def place(p):
            if axis == "x":
                p = rot_z(p, -math.pi / 2)
            elif axis == "z":
                p = rot_x(p, math.pi / 2)
            return add(p, center)

        h = height / 2.0
        ring_b = [(radius * math.cos(2 * math.pi * i / segments), -h,
                   radius * math.sin(2 * math.pi * i / segments)) for i in range(segments)]
        ring_t = [(rt * math.cos(2 * math.pi * i / segments), h,
                   rt * math.sin(2 * math.pi * i / segments)) for i in range(segments)]
        origin = place((0, 0, 0))
        for i in range(segments):
            j = (i + 1) % segments
            quad = [place(ring_b[i]), place(ring_t[i]), place(ring_t[j]), place(ring_b[j])]
            mid = mul(add(add(quad[0], quad[1]), add(quad[2], quad[3])), 0.25)
            out = sub(mid, add(origin, mul(sub(place((0, 1, 0)), origin), dot(
                sub(mid, origin), normalize(sub(place((0, 1, 0)), origin))))))
            if rt == 0:
                self.polygon([quad[0], quad[1], quad[3]], out, bone)
            else:
                self.polygon(quad, out, bone)
        if caps:
            up = sub(place((0, 1, 0)), origin)
            if rt > 0:
                self.polygon([place(p) for p in ring_t], up, bone)
            self.polygon([place(p) for p in ring_b], mul(up, -1), bone)

    def sphere(self, center, radius, segments=12, rings=8, bone=None, squash=1.0):
        def pt(i, j):
            th = math.pi * i / rings
            ph = 2 * math.pi * j / segments
            return add(center, (radius * math.sin(th) * math.cos(ph),
                                radius * squash * math.cos(th),
                                radius * math.sin(th) * math.sin(ph)))

        for i in range(rings):
            for j in range(segments):
                a, b, c, d = pt(i, j), pt(i, j + 1), pt(i + 1, j + 1), pt(i + 1, j)
                mid = mul(add(add(a, b), add(c, d)), 0.25)
                out = sub(mid, center)
                if i == 0:
                    self.polygon([a, c, d], out, bone)
                elif i == rings - 1:
                    self.polygon([a, b, d], out, bone)
                else:
                    self.polygon([a, b, c, d], out, bone)

    def translate(self, offset):
        """Moves every chart (their texture layout stays: it is relative to the chart)."""
        for c in self.charts:
            c.corners = [add(p, offset) for p in c.corners]

    # Texture coordinates ---------------------------------------------------------------

    def pack(self, padding=0.02):
        """Shelf-packs every chart into the unit square, one texel density for all."""
        charts = sorted(self.charts, key=lambda c: -c.height)
        area = sum((c.width + padding) * (c.height + padding) for c in charts)
        side = math.sqrt(area) * 1.15
        while True:
            x = y = shelf = 0.0
            placed = []
            for c in charts:
                w, h = c.width + padding, c.height + padding
                if x + w > side and x > 0:
                    x, y, shelf = 0.0, y + shelf, 0.0
                placed.append((c, x, y))
                x += w
                shelf = max(shelf, h)
            if y + shelf <= side:
                break
            side *= 1.05
        for c, x, y in placed:
            c.uv = [((x + padding / 2 + u) / side, (y + padding / 2 + v) / side)
                    for (u, v) in c.local]

    def front_decal(self, chart, rect):
        """Maps one chart over a rectangle of the texture (u0, v0, u1, v1), e.g. a sign's
        face that shows a picture; call after pack()."""
        u0, v0, u1, v1 = rect
        chart.uv = [(u0 + (u / chart.width) * (u1 - u0), v0 + (v / chart.height) * (v1 - v0))
                    for (u, v) in chart.local]


def triangulate(chart):
    # Convex polygons: a fan keeps the corner order (and so the winding).
    return [(0, i, i + 1) for i in range(1, len(chart.corners) - 1)]


# ---- writing -----------------------------------------------------------------------------

HEADER = "xof 0303txt 0032\n"


def mesh_block(mesh, indent="  ", skin=None):
    if any(c.uv is None for c in mesh.charts):
        mesh.pack()
    verts, normals, uvs, faces, bones_of_vertex = [], [], [], [], []
    for c in mesh.charts:
        base = len(verts)
        for p, uv in zip(c.corners, c.uv):
            verts.append(p)
            normals.append(c.normal)
            uvs.append(uv)
            bones_of_vertex.append(c.bone)
        for (a, b, d) in triangulate(c):
            faces.append((base + a, base + b, base + d))
    i = indent
    out = [f"{i}Mesh {mesh.name}Mesh {{\n", f"{i}  {len(verts)};\n"]
    out.append(",\n".join(f"{i}  {fmt(p[0])};{fmt(p[1])};{fmt(p[2])};" for p in verts) + ";\n")
    out.append(f"{i}  {len(faces)};\n")
    out.append(",\n".join(f"{i}  3;{a},{b},{c};" for (a, b, c) in faces) + ";\n")
    out.append(f"{i}  MeshNormals {{\n{i}    {len(normals)};\n")
    out.append(",\n".join(f"{i}    {fmt(n[0])};{fmt(n[1])};{fmt(n[2])};" for n in normals) + ";\n")
    out.append(f"{i}    {len(faces)};\n")
    out.append(",\n".join(f"{i}    3;{a},{b},{c};" for (a, b, c) in faces) + ";\n")
    out.append(f"{i}  }}\n")
    out.append(f"{i}  MeshTextureCoords {{\n{i}    {len(uvs)};\n")
    out.append(",\n".join(f"{i}    {fmt(u)};{fmt(v)};" for (u, v) in uvs) + ";\n")
    out.append(f"{i}  }}\n")
    out.append(f"{i}  MeshMaterialList {{\n{i}    1;\n{i}    {len(faces)};\n")
    out.append(",\n".join(f"{i}    0" for _ in faces) + ";;\n")
    out.append(f"{i}    Material {{\n{i}      1.0;1.0;1.0;1.0;;\n{i}      0.0;\n"
               f"{i}      0.0;0.0;0.0;;\n{i}      0.0;0.0;0.0;;\n{i}    }}\n{i}  }}\n")
    if skin is not None:
        # Bones that move no vertex get no weights block (the frames still animate).
        names = [b for b in skin["order"] if b in bones_of_vertex]
        out.append(f"{i}  XSkinMeshHeader {{\n{i}    1;\n{i}    1;\n{i}    {len(names)};\n"
                   f"{i}  }}\n")
        for b in names:
            idx = [k for k, vb in enumerate(bones_of_vertex) if vb == b]
            out.append(f"{i}  SkinWeights {{\n{i}    \"{b}\";\n{i}    {len(idx)};\n")
            out.append(",\n".join(f"{i}    {k}" for k in idx) + ";\n")
            out.append(",\n".join(f"{i}    1.000000" for _ in idx) + ";\n")
            out.append(f"{i}    {m_fmt(skin['offsets'][b])};;\n{i}  }}\n")
    out.append(f"{i}}}\n")
    return "".join(out)


def write_static(path, mesh):
    with open(path, "w", newline="\n") as f:
        f.write(HEADER)
        f.write(f"\nFrame {mesh.name} {{\n  FrameTransformMatrix {{\n    {m_fmt(m_identity())};;\n"
                "  }\n")
        f.write(mesh_block(mesh, "  "))
        f.write("}\n")


def write_skinned(path, mesh, skeleton, animations):
    """skeleton: list of (bone, parent or None, local bind translation); animations:
    {set name: (period seconds, {bone: [(time seconds, local matrix), ...]})}."""
    world = {}
    for bone, parent, t in skeleton:
        base = world[parent] if parent else (0.0, 0.0, 0.0)
        world[bone] = add(base, t)
    offsets = {b: m_translation(-p[0], -p[1], -p[2]) for b, p in world.items()}
    skin = {"order": [b for b, _, _ in skeleton], "offsets": offsets}
    children = {}
    for bone, parent, t in skeleton:
        children.setdefault(parent, []).append((bone, t))

    def frames(parent, indent):
        out = []
        for bone, t in children.get(parent, []):
            out.append(f"{indent}Frame {bone} {{\n{indent}  FrameTransformMatrix {{\n"
                       f"{indent}    {m_fmt(m_translation(*t))};;\n{indent}  }}\n")
            out.extend(frames(bone, indent + "  "))
            out.append(f"{indent}}}\n")
        return out

    with open(path, "w", newline="\n") as f:
        f.write(HEADER)
        f.write(f"\nFrame {mesh.name} {{\n  FrameTransformMatrix {{\n    {m_fmt(m_identity())};;\n"
                "  }\n")
        f.write(mesh_block(mesh, "  ", skin))
        f.write("".join(frames(None, "  ")))
        f.write("}\n\nAnimTicksPerSecond {\n  4800;\n}\n")
        for name, (period, tracks) in animations.items():
            f.write(f"\nAnimationSet {name} {{\n")
            for bone, keys in tracks.items():
                f.write(f"  Animation {{\n    {{{bone}}}\n    AnimationKey {{\n      4;\n"
                        f"      {len(keys)};\n")
                rows = [f"      {int(round(t * 4800))};16;{m_fmt(m)};;" for (t, m) in keys]
                f.write(",\n".join(rows) + ";\n    }\n  }\n")
            f.write("}\n")
