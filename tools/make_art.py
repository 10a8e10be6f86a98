#!/usr/bin/env python3
"""Writes the game's generated art into data/Assets: meshes (DirectX .x text), textures
(PNG), the sky cube ("cube_skybox.dds") and the material files. Deterministic: running it
again gives the same files. Standard library only.

    tools/make_art.py [--only meshes|textures|materials|hud]

"--only hud" writes only the title, menu, head-up display and pause menu pictures
(tools/art/hud_art.py).
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "art"))

import hud_art  # noqa: E402
import images as im  # noqa: E402
import xfile as xf  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "data", "Assets"))
MESHES = os.path.join(ROOT, "Meshes")
TEXTURES = os.path.join(ROOT, "Textures")
MATERIALS = os.path.join(ROOT, "Materials")

# ---- meshes ------------------------------------------------------------------------------
# Sizes in world units (the player stands about 2.3 units tall). Every level piece stands on
# y = 0 unless it is a floor, whose top is at y = 0.


def plane(name, size):
    m = xf.Mesh(name)
    m.box((0, -0.25, 0), (size, 0.5, size))
    return m


# The editor's textured quads: their definitions (tools/make_definitions.py) name these.
TEXTURED_QUADS = {"TexturedQuadSmall": 2.0, "TexturedQuadMedium": 4.0, "TexturedQuadLarge": 8.0}


def textured_quad(name, side):
    """A flat square in the xy plane, centred on the origin, showing the whole texture on its
    -z side (the side that faces the camera when the quad is placed). The +z side shares
    the same texture coordinates, as a printed sheet seen from behind, so paint that lands
    on one side shows at the same place on the other."""
    m = xf.Mesh(name)
    h = side / 2.0
    corners = [(-h, -h, 0.0), (-h, h, 0.0), (h, h, 0.0), (h, -h, 0.0)]
    front = m.polygon(corners, (0, 0, -1))
    # u runs from the camera's left to its right across the face it sees (the chart's own
    # frame runs the other way), so the picture's words read as written.
    m.front_decal(front, (1.0, 0.0, 0.0, 1.0))
    uv_at = dict(zip(front.corners, front.uv))
    back = m.polygon(corners, (0, 0, 1))
    back.uv = [uv_at[p] for p in back.corners]
    return m


def wall(name, cells, cell=2.0, thickness=0.5):
    """A wall of cells (rows from the bottom): '#' solid, 'w' window, 'd' door, 'h' half
    window (solid lower half), 't' door top (solid upper third only)."""
    m = xf.Mesh(name)
    rows = len(cells)
    cols = len(cells[0])
    width = cols * cell
    for r, line in enumerate(cells):
        for c, kind in enumerate(line):
            x0 = -width / 2 + c * cell
            y0 = r * cell
            cx, cy = x0 + cell / 2, y0 + cell / 2
            if kind == "#":
                m.box((cx, cy, 0), (cell, cell, thickness))
            elif kind in "wh":
                f = cell * 0.2
                low = cell * 0.5 if kind == "h" else f
                m.box((cx, y0 + low / 2, 0), (cell, low, thickness))            # sill
                m.box((cx, y0 + cell - f / 2, 0), (cell, f, thickness))         # lintel
                m.box((x0 + f / 2, y0 + low + (cell - low - f) / 2, 0), (f, cell - low - f, thickness))
                m.box((x0 + cell - f / 2, y0 + low + (cell - low - f) / 2, 0),
                      (f, cell - low - f, thickness))
                m.box((cx, y0 + low + (cell - low - f) / 2, 0),
                      (cell - 2 * f, cell - low - f, thickness * 0.2))          # pane
            elif kind == "d":
                f = cell * 0.2
                m.box((x0 + f / 2, cy, 0), (f, cell, thickness))
                m.box((x0 + cell - f / 2, cy, 0), (f, cell, thickness))
            elif kind == "t":
                m.box((cx, y0 + cell * 5 / 6, 0), (cell, cell / 3, thickness))
    # Coping along the top edge so the silhouette reads as a building wall.
    m.box((0, rows * cell + 0.1, 0), (width + 0.2, 0.2, thickness + 0.2))
    return m


def ramp(name, w, h, d):
    m = xf.Mesh(name)
    m.wedge((0, h / 2, 0), (w, h, d))
    return m


def platform(name, w, d):
    m = xf.Mesh(name)
    m.box((0, -0.2, 0), (w, 0.4, d))
    for sx in (-1, 1):
        for sz in (-1, 1):
            m.box((sx * (w / 2 - 0.15), -0.55, sz * (d / 2 - 0.15)), (0.3, 0.3, 0.3))
    return m


def pillar(name, h, r=0.6):
    m = xf.Mesh(name)
    m.box((0, 0.2, 0), (r * 2.6, 0.4, r * 2.6))
    m.cylinder((0, h / 2, 0), r, h - 0.8, segments=10)
    m.box((0, h - 0.2, 0), (r * 2.6, 0.4, r * 2.6))
    return m


def goal():
    m = xf.Mesh("goal")
    m.cylinder((0, 0.25, 0), 2.0, 0.5, segments=16)
    m.cylinder((0, 0.6, 0), 1.4, 0.2, segments=16)
    m.cylinder((0, 2.0, 0), 0.12, 3.0, segments=6)
    # A star of two crossed diamonds floating above.
    for yaw in (0.0, math.pi / 2):
        pts = [(0, 4.4, 0), (0.7, 3.7, 0), (0, 3.0, 0), (-0.7, 3.7, 0)]
        pts = [xf.rot_y(p, yaw) for p in pts]
        n = xf.rot_y((0, 0, -1), yaw)
        m.polygon(pts, n)
        m.polygon(list(reversed(pts)), xf.mul(n, -1))
    # Centred on the object's origin, inside its sphere of radius 3.
    m.translate((0.0, -2.2, 0.0))
    return m


def checkpoint():
    m = xf.Mesh("checkpoint")
    m.cylinder((0, 0.15, 0), 1.2, 0.3, segments=12)
    m.cylinder((0, 3.0, 0), 0.1, 5.7, segments=6)
    m.box((0.55, 5.3, 0), (1.0, 0.7, 0.05))  # the flag
    # Centred on the object's origin, inside its 3 x 6 x 3 box.
    m.translate((0.0, -3.0, 0.0))
    return m


def paint_can(name):
    m = xf.Mesh(name)
    m.cylinder((0, 0.45, 0), 0.35, 0.9, segments=12)
    m.cylinder((0, 0.95, 0), 0.3, 0.1, segments=12)
    m.box((0, 1.15, 0), (0.5, 0.05, 0.05))  # handle
    return m


def gun():
    m = xf.Mesh("gun")
    m.box((0, 0, 0.2), (0.22, 0.28, 0.8))                      # body
    m.cylinder((0, 0.03, 0.85), 0.06, 0.5, segments=8, axis="z")  # nozzle
    m.cylinder((0, 0.26, 0.05), 0.13, 0.5, segments=10, axis="z")  # paint tank on top
    m.box((0, -0.25, 0.05), (0.12, 0.35, 0.16))                 # grip
    m.box((0, -0.16, 0.25), (0.04, 0.12, 0.05))                 # trigger
    return m


def bullet(name, r):
    m = xf.Mesh(name)
    m.sphere((0, 0, 0), r, segments=8, rings=6)
    return m


def sphere_mesh(name, r, seg=16, rings=10):
    m = xf.Mesh(name)
    m.sphere((0, 0, 0), r, segments=seg, rings=rings)
    return m


def skybox():
    # Seen from inside: every face points inwards.
    m = xf.Mesh("skybox")
    s = 50.0
    for axis in range(3):
        for sign in (-1.0, 1.0):
            n = [0.0, 0.0, 0.0]
            n[axis] = -sign
            ua, va = (axis + 1) % 3, (axis + 2) % 3
            corners = []
            for (su, sv) in ((-1, -1), (-1, 1), (1, 1), (1, -1)):
                p = [0.0, 0.0, 0.0]
                p[axis], p[ua], p[va] = sign * s, su * s, sv * s
                corners.append(tuple(p))
            m.polygon(corners, tuple(n))
    return m


def menu_sign(name):
    m = xf.Mesh(name)
    m.box((0, 0.8, 0), (0.25, 1.6, 0.25))
    m.box((0, 2.4, 0.05), (4.0, 1.6, 0.2), skip=("-z",))
    front = m.polygon([(-2.0, 1.6, -0.05), (-2.0, 3.2, -0.05), (2.0, 3.2, -0.05),
                       (2.0, 1.6, -0.05)], (0, 0, -1))
    m.pack()
    # The face towards the camera (-z) shows the whole upper part of the texture.
    m.front_decal(front, (0.0, 0.0, 1.0, 0.5))
    return m


def spawn_marker(name):
    m = xf.Mesh(name)
    m.cylinder((0, 0.05, 0), 1.0, 0.1, segments=16)
    m.cylinder((0, 0.6, 0), 0.3, 0.8, segments=8, radius_top=0.0)
    m.box((0, 0.2, 0.9), (0.3, 0.1, 0.8))  # arrow shaft: the facing (+z)
    return m


def train_track():
    m = xf.Mesh("train_track")
    for x in (-0.75, 0.75):
        m.box((x, 0.15, 0), (0.12, 0.15, 8.0))
    for i in range(8):
        m.box((0, 0.04, -3.5 + i), (2.2, 0.08, 0.35))
    return m


def train_cart():
    m = xf.Mesh("train_cart")
    m.box((0, 1.0, 0), (2.2, 1.4, 4.0))
    m.box((0, 1.9, 0), (2.0, 0.4, 3.6))
    for z in (-1.3, 1.3):
        for x in (-1.0, 1.0):
            m.cylinder((x, 0.35, z), 0.35, 0.2, segments=10, axis="x")
    return m


def scaffolding(name, levels):
    m = xf.Mesh(name)
    for lv in range(levels):
        y = lv * 2.0
        for sx in (-1, 1):
            for sz in (-1, 1):
                m.box((sx * 1.4, y + 1.0, sz * 0.9), (0.12, 2.0, 0.12))
        m.box((0, y + 2.0, 0), (3.0, 0.1, 2.0))
        m.box((0, y + 1.0, -0.9), (2.8, 0.08, 0.08))
    return m


def roof_prop(name):
    m = xf.Mesh(name)
    if name == "roof_ac" or name.startswith("ac_vent"):
        m.box((0, 0.6, 0), (1.6, 1.2, 1.2))
        m.cylinder((0, 1.25, 0), 0.45, 0.1, segments=12)
        for i in range(5):
            m.box((-0.6 + i * 0.3, 0.6, -0.62), (0.06, 0.9, 0.04))
        if name == "ac_vent_2":
            m.box((0, 0.1, 1.2), (0.4, 0.2, 1.2))
    elif name == "roof_chimney":
        m.box((0, 1.25, 0), (1.0, 2.5, 1.0))
        m.box((0, 2.6, 0), (1.2, 0.2, 1.2))
    elif name == "roof_exit":
        m.box((0, 1.4, 0), (2.4, 2.8, 2.4))
        m.box((0, 1.1, -1.21), (1.0, 2.0, 0.05))  # door
    elif name == "roof_struct":
        m.box((0, 0.3, 0), (4.0, 0.6, 0.6))
        m.box((-1.7, 1.5, 0), (0.6, 2.4, 0.6))
        m.box((1.7, 1.5, 0), (0.6, 2.4, 0.6))
        m.box((0, 2.9, 0), (4.0, 0.4, 0.6))
    elif name == "roof_vent":
        m.cylinder((0, 0.5, 0), 0.35, 1.0, segments=10)
        m.cylinder((0, 1.1, 0), 0.55, 0.2, segments=10)
    elif name == "train_pole":
        m.cylinder((0, 2.5, 0), 0.15, 5.0, segments=8)
        m.box((0.8, 4.8, 0), (1.6, 0.15, 0.15))
    return m


def character(name, drop=0.0):
    """A stocky robot: body and head on the hips, two legs and two arms, each part skinned
    to its bone. Sets: "Idle" (breathing), "Walk" (legs and arms swing). It stands on
    y = -drop: the object definitions put the origin at the middle of the body."""
    m = xf.Mesh(name)
    skeleton = [("Hips", None, (0.0, 1.0 - drop, 0.0)),
                ("Body", "Hips", (0.0, 0.1, 0.0)),
                ("Head", "Body", (0.0, 1.0, 0.0)),
                ("LegL", "Hips", (-0.3, 0.0, 0.0)),
                ("LegR", "Hips", (0.3, 0.0, 0.0)),
                ("ArmL", "Body", (-0.65, 0.8, 0.0)),
                ("ArmR", "Body", (0.65, 0.8, 0.0))]
    m.box((0, 1.6, 0), (1.0, 1.0, 0.6), bone="Body")
    m.box((0, 1.15, 0), (0.8, 0.3, 0.5), bone="Hips")
    m.sphere((0, 2.45, 0), 0.38, segments=10, rings=7, bone="Head")
    m.box((0, 2.5, -0.33), (0.4, 0.12, 0.08), bone="Head")  # visor facing -z
    for side, bone in ((-0.3, "LegL"), (0.3, "LegR")):
        m.box((side, 0.55, 0), (0.3, 0.9, 0.3), bone=bone)
        m.box((side, 0.06, -0.08), (0.34, 0.12, 0.46), bone=bone)
    for side, bone in ((-0.65, "ArmL"), (0.65, "ArmR")):
        m.box((side, 1.5, 0), (0.22, 0.8, 0.22), bone=bone)
    m.translate((0.0, -drop, 0.0))
    local = {b: t for b, _, t in skeleton}

    def key(bone, t, rx=0.0, dy=0.0):
        x, y, z = local[bone]
        return (t, xf.m_mul(xf.m_rotation_x(rx), xf.m_translation(x, y + dy, z)))

    walk = {}
    period = 1.0
    steps = [0.0, 0.25, 0.5, 0.75, 1.0]
    swing = [0.0, 0.5, 0.0, -0.5, 0.0]
    walk["LegL"] = [key("LegL", t, s) for t, s in zip(steps, swing)]
    walk["LegR"] = [key("LegR", t, -s) for t, s in zip(steps, swing)]
    walk["ArmL"] = [key("ArmL", t, -s * 0.8) for t, s in zip(steps, swing)]
    walk["ArmR"] = [key("ArmR", t, s * 0.8) for t, s in zip(steps, swing)]
    walk["Hips"] = [key("Hips", t, 0.0, 0.06 * abs(math.sin(t * 2 * math.pi))) for t in steps]
    idle = {"Body": [key("Body", t, 0.0, d) for t, d in ((0.0, 0.0), (1.0, 0.04), (2.0, 0.0))],
            "Head": [key("Head", t, r) for t, r in ((0.0, 0.0), (1.0, 0.12), (2.0, 0.0))]}
    return m, skeleton, {"Idle": (2.0, idle), "Walk": (period, walk)}


# The meshes the object definitions name, each fitting its definition's collision volume
# (centred on the object's origin).


def unit_box(name):
    m = xf.Mesh(name)
    m.box((0, 0, 0), (1.0, 1.0, 1.0))
    return m


def arrow(name):
    """Points down (-y), at the surface under it; one unit long."""
    m = xf.Mesh(name)
    m.cylinder((0, 0.2, 0), 0.08, 0.6, segments=8)
    ring = [(0.2 * math.cos(2 * math.pi * i / 8), -0.1, 0.2 * math.sin(2 * math.pi * i / 8))
            for i in range(8)]
    tip = (0.0, -0.5, 0.0)
    for i in range(8):
        a, b = ring[i], ring[(i + 1) % 8]
        mid = xf.mul(xf.add(a, b), 0.5)
        m.polygon([a, b, tip], (mid[0], -0.2, mid[2]))
    m.polygon(ring, (0, 1, 0))
    return m


def can(name):
    m = xf.Mesh(name)
    m.cylinder((0, -0.05, 0), 0.45, 1.3, segments=14)
    m.cylinder((0, 0.64, 0), 0.38, 0.08, segments=14)
    m.box((0, 0.76, 0), (0.6, 0.06, 0.06))  # handle
    return m


def crate(name):
    m = xf.Mesh(name)
    m.box((0, 0, 0), (3.0, 3.0, 3.0))
    # Plank trims along the edges of every face.
    for sx in (-1, 1):
        for sz in (-1, 1):
            m.box((sx * 1.45, 0, sz * 1.45), (0.2, 3.0, 0.2))
    for sy in (-1, 1):
        for sx in (-1, 1):
            m.box((sx * 1.45, sy * 1.45, 0), (0.2, 0.2, 2.7))
        for sz in (-1, 1):
            m.box((0, sy * 1.45, sz * 1.45), (2.7, 0.2, 0.2))
    return m


def slab(name, w, h, d):
    m = xf.Mesh(name)
    m.box((0, 0, 0), (w, h, d))
    return m


def board_wall(name):
    """20 x 10 x 1, with a coping and a plinth so that it reads as a wall."""
    m = xf.Mesh(name)
    m.box((0, 0, 0), (20.0, 9.4, 0.8))
    m.box((0, 4.85, 0), (20.0, 0.3, 1.0))
    m.box((0, -4.85, 0), (20.0, 0.3, 1.0))
    return m


def menu_board(name):
    """A 6 x 2 sign, 1 deep; the face towards -z shows the upper half of its texture."""
    m = xf.Mesh(name)
    m.box((0, 0, 0.1), (6.0, 2.0, 0.8), skip=("-z",))
    front = m.polygon([(-3.0, -1.0, -0.3), (-3.0, 1.0, -0.3), (3.0, 1.0, -0.3),
                       (3.0, -1.0, -0.3)], (0, 0, -1))
    m.pack()
    m.front_decal(front, (0.0, 0.0, 1.0, 0.5))
    return m


def title_board(name):
    """A 16 x 4 sign on two posts, 0.6 deep, centred on its origin; the face towards -z shows
    the whole of its texture (a level's title)."""
    m = xf.Mesh(name)
    m.box((0, 0, 0.1), (16.0, 4.0, 0.6), skip=("-z",))
    front = m.polygon([(-8.0, -2.0, -0.2), (-8.0, 2.0, -0.2), (8.0, 2.0, -0.2),
                       (8.0, -2.0, -0.2)], (0, 0, -1))
    for sx in (-1, 1):
        m.box((sx * 7.0, -4.0, 0.1), (0.5, 4.0, 0.5))
    m.pack()
    # Seen from -z, +x is on the viewer's left: u runs the other way.
    m.front_decal(front, (1.0, 0.0, 0.0, 1.0))
    return m


def centred_pillar(name, h, r=0.8):
    m = xf.Mesh(name)
    m.box((0, -h / 2 + 0.25, 0), (2.0, 0.5, 2.0))
    m.cylinder((0, 0, 0), r, h - 1.0, segments=12)
    m.box((0, h / 2 - 0.25, 0), (2.0, 0.5, 2.0))
    return m


def centred_platform(name, w, d, h):
    m = xf.Mesh(name)
    m.box((0, 0, 0), (w, h, d))
    for sx in (-1, 1):
        for sz in (-1, 1):
            m.box((sx * (w / 2 - 0.3), -h / 2 - 0.2, sz * (d / 2 - 0.3)), (0.4, 0.4, 0.4))
    return m


LEVEL_WALLS = {
    "wall_2x2_allflat": ["##", "##"],
    "wall_2x2_allwin": ["ww", "ww"],
    "wall_2x2_divider": ["#", "#"],
    "wall_2x2_halfwin": ["##", "hh"],
    "wall_3x3_allflat": ["###", "###", "###"],
    "wall_3x3_allwin": ["www", "www", "www"],
    "wall_3x3_centwin": ["###", "#w#", "###"],
    "wall_3x3_divider": ["#", "#", "#"],
    "wall_3x3_doorflat": ["#d#", "###", "###"],
    "wall_3x3_doorwin": ["wdw", "www", "www"],
    "wall_3x3_doortop": ["#t#", "###", "###"],
    "wall_plain": ["####", "####"],
    "wall_roof": ["########"],
}


def build_meshes():
    os.makedirs(MESHES, exist_ok=True)
    out = []
    for size in (2, 4, 8, 16, 32):
        out.append(plane(f"Plane_{size}x{size}", float(size)))
    for name, side in TEXTURED_QUADS.items():
        out.append(textured_quad(name, side))
    for name, cells in LEVEL_WALLS.items():
        out.append(wall(name, list(reversed(cells))))
    out += [ramp("ramp", 4.0, 2.0, 6.0), ramp("ramp_small", 2.0, 1.0, 3.0),
            centred_platform("platform", 10.0, 10.0, 1.0), platform("platform_small", 3.0, 3.0),
            centred_pillar("pillar", 12.0), pillar("pillar_short", 3.0),
            goal(), checkpoint(), paint_can("paintcan"), paint_can("gun_can"), gun(),
            bullet("bullet", 0.12), bullet("bullet_large", 0.5), sphere_mesh("sphere", 1.0),
            sphere_mesh("blob", 1.0, 20, 12), skybox(), train_track(), train_cart(),
            scaffolding("scafolding", 1), scaffolding("scafolding2", 2),
            spawn_marker("spawnpoint")]
    for prop in ("ac_vent_1", "ac_vent_2", "roof_ac", "roof_chimney", "roof_exit",
                 "roof_struct", "roof_vent", "train_pole"):
        out.append(roof_prop(prop))
    for menu in ("menustartgame", "menuquitgame", "menufullscreen", "menucredits"):
        out.append(menu_sign(menu))
    for menu in ("menu_start", "menu_quit", "menu_fullscreen", "menu_credits"):
        out.append(menu_board(menu))
    out += [unit_box("box"), arrow("arrow"), can("can"), crate("crate"),
            slab("floor", 40.0, 1.0, 40.0), board_wall("wall"), title_board("title_board")]
    for mesh in out:
        xf.write_static(os.path.join(MESHES, mesh.name + ".x"), mesh)
    for name in ("enemy", "player"):
        mesh, skeleton, sets = character(name, drop=1.43)
        xf.write_skinned(os.path.join(MESHES, name + ".x"), mesh, skeleton, sets)
    return [m.name for m in out] + ["enemy", "player"]


# ---- textures ----------------------------------------------------------------------------

PAINT = {"green": (60, 200, 70, 255), "red": (220, 50, 40, 255), "blue": (50, 90, 230, 255)}


def build_textures():
    os.makedirs(TEXTURES, exist_ok=True)
    T = lambda name, img: im.write_png(os.path.join(TEXTURES, name), img)

    # The 28 preloaded ones.
    for i in range(1, 9):
        T(f"paintsplat{i}.png", im.splat(64, 100 + i, blobs=8 + i, spread=0.3, dots=i))
    for i in range(1, 7):
        T(f"paintsplat_dense_{i}.png", im.splat(64, 200 + i, blobs=16, spread=0.22, dots=2))
    for i in range(1, 6):
        T(f"paintsplat_sparse_{i}.png", im.splat(64, 300 + i, blobs=6, spread=0.4, dots=10))
    # The bubble trails' definitions draw its whole 64 x 64 frame.
    T("particle_bubble.png", im.radial(64, (255, 255, 255, 40), (255, 255, 255, 0), 0.5,
                                       ring=(0.8, 0.15, (255, 255, 255, 230))))
    T("particle_steam.png", im.radial(32, (240, 240, 240, 180), (240, 240, 240, 0), 1.5))
    T("particle_spark.png", im.radial(16, (255, 250, 200, 255), (255, 160, 40, 0), 2.5))
    for kind, color in (("jump", PAINT["green"]), ("speed", PAINT["red"]),
                        ("stick", PAINT["blue"])):
        img = im.surface(128, 128, color, im.mix(color, (0, 0, 0, 255), 0.4), 7)
        im.rect(img, 0, 44, 128, 84, (245, 245, 245, 255))
        im.centered_text(img, kind, 52, 4, (30, 30, 30, 255))
        T(f"obj_can_{kind}.png", img)
    cross = im.blank(32, 32)
    for k in range(32):
        if not 12 <= k <= 19:
            cross[16][k] = cross[15][k] = cross[k][16] = cross[k][15] = (255, 255, 255, 230)
    T("CrossHair.png", cross)
    pointer = im.blank(32, 32)
    for y in range(24):
        for x in range(0, y // 2 + 1):
            edge = x == 0 or x == y // 2 or y == 23
            pointer[y][x] = (20, 20, 20, 255) if edge else (255, 255, 255, 255)
    T("MousePointer_Idle.png", pointer)
    bump = []
    n = im.Noise(42, 16)
    for y in range(256):
        row = []
        for x in range(256):
            dx = n.fbm((x + 1) / 16, y / 16) - n.fbm((x - 1) / 16, y / 16)
            dy = n.fbm(x / 16, (y + 1) / 16) - n.fbm(x / 16, (y - 1) / 16)
            row.append((128 + dx * 300, 128 + dy * 300, 255, 255))
        bump.append(row)
    T("bump_256.png", bump)

    # Surfaces of the level pieces and props (one texture per material).
    surfaces = {
        "floor.png": ((150, 150, 155), (90, 90, 100), 64),
        "wall.png": ((205, 190, 165), (140, 120, 100), 32),
        "wall_3x3_tunnel.png": ((120, 110, 100), (70, 60, 55), 0),
        "roof.png": ((110, 105, 100), (60, 55, 50), 0),
        "metal.png": ((160, 165, 175), (100, 105, 120), 0),
        "wood.png": ((160, 110, 60), (100, 60, 30), 0),
        "ramp.png": ((190, 160, 90), (120, 95, 50), 32),
        "platform.png": ((90, 130, 170), (50, 70, 110), 32),
        "pillar.png": ((200, 200, 195), (130, 130, 125), 0),
        "train.png": ((170, 60, 50), (100, 30, 25), 0),
    }
    for i, (name, (a, b, grid)) in enumerate(surfaces.items()):
        T(name, im.surface(256, 256, a + (255,), b + (255,), 10 + i, 6.0, grid))
    for shade, c in (("grey", 128), ("white", 245), ("black", 25)):
        for size in (256, 512):
            T(f"{shade}_{size}.png", im.surface(size, size, (c, c, c, 255),
                                                (c * 0.8, c * 0.8, c * 0.8, 255), 20, 4.0))
    fence = im.blank(256, 256)
    for y in range(256):
        for x in range(256):
            if (x + y) % 32 < 3 or (x - y) % 32 < 3:
                fence[y][x] = (150, 150, 140, 255)
    im.rect(fence, 0, 0, 256, 8, (110, 110, 100, 255))
    T("fence.png", fence)
    T("fence2.png", [[(90, 90, 85, 255) if x % 24 < 4 or y % 64 < 4 else (0, 0, 0, 0)
                      for x in range(256)] for y in range(256)])
    # Characters and objects.
    T("enemy.png", im.surface(256, 256, (200, 70, 60, 255), (120, 40, 35, 255), 50, 5.0))
    T("player.png", im.surface(256, 256, (80, 140, 220, 255), (40, 80, 140, 255), 51, 5.0))
    T("fpsWeap.png", im.surface(256, 256, (230, 190, 40, 255), (150, 110, 20, 255), 52, 5.0))
    T("gun.png", im.surface(256, 256, (230, 190, 40, 255), (150, 110, 20, 255), 52, 5.0))
    T("goal.png", im.surface(256, 256, (250, 210, 60, 255), (200, 120, 20, 255), 53, 3.0))
    T("checkpoint.png", im.surface(256, 256, (90, 200, 230, 255), (40, 120, 160, 255), 54, 3.0))
    T("paintcan.png", im.surface(128, 128, (200, 200, 210, 255), (130, 130, 140, 255), 55))
    T("bullet.png", im.surface(64, 64, (255, 255, 255, 255), (210, 210, 210, 255), 56))
    T("blob.png", im.surface(128, 128, (120, 230, 90, 255), (50, 160, 40, 255), 57, 3.0))
    T("spawnpoint.png", im.surface(128, 128, (240, 120, 200, 255), (160, 60, 130, 255), 58))
    # Faces for the face shaders: a texture animation cycles them.
    for name, mouth in (("face_idle.png", 0), ("face_blink.png", 1), ("face_angry.png", 2)):
        face = im.blank(128, 128, (0, 0, 0, 0))
        eye_h = 4 if mouth == 1 else 16
        for cx in (40, 88):
            im.rect(face, cx - 10, 50 - eye_h // 2, cx + 10, 50 + eye_h // 2, (255, 250, 220, 255))
        if mouth == 2:
            im.rect(face, 30, 34, 56, 40, (255, 250, 220, 255))
            im.rect(face, 72, 34, 98, 40, (255, 250, 220, 255))
        im.rect(face, 44, 84, 84, 90, (255, 250, 220, 255))
        T(name, face)
    for i in range(1, 25):
        rnd = random.Random(400 + i)
        c = (rnd.randint(60, 230), rnd.randint(60, 230), rnd.randint(60, 230), 255)
        img = im.surface(256, 128, c, im.mix(c, (0, 0, 0, 255), 0.5), 400 + i, 3.0)
        im.centered_text(img, f"KOV {i}", 44, 6, (255, 255, 255, 255), (0, 0, 0, 255))
        T(f"billboard_sign_{i}.png", img)
    # The level titles are the head-up display's art (tools/art/hud_art.py).
    img = im.blank(512, 128)
    im.centered_text(img, "THANKS FOR PLAYING", 44, 4, (255, 255, 255, 255), (0, 0, 0, 200))
    T("credits_title.png", img)
    tip = im.blank(512, 256, (20, 20, 30, 200))
    im.centered_text(tip, "SHOOT PAINT!", 40, 5, (255, 255, 255, 255))
    im.centered_text(tip, "GREEN JUMPS", 100, 4, PAINT["green"])
    im.centered_text(tip, "RED RUNS", 140, 4, PAINT["red"])
    im.centered_text(tip, "BLUE STICKS", 180, 4, PAINT["blue"])
    T("Tooltip_intro.png", tip)
    tipc = im.blank(256, 128, (20, 20, 30, 200))
    im.centered_text(tipc, "CHECKPOINT", 50, 3, (255, 255, 255, 255))
    T("tooltip_checkpoint.png", tipc)
    # Light, so that the credits' black lines read on it.
    credits = im.surface(512, 512, (236, 228, 204, 255), (212, 202, 172, 255), 70, 3.0)
    T("credits_background.png", credits)
    sky_faces = sky_cube(128)
    for face, name in zip(sky_faces, ("right", "left", "top", "bottom", "front", "back")):
        T(f"skybox1_{name}.png", face)
    im.write_dds_cube(os.path.join(TEXTURES, "cube_skybox.dds"), sky_faces)
    # LoadingScreen.png comes from tools/make_loading_screen.py.
    hud_art.build(T)

    # Pictures the object definitions name for sprites and the crate.
    crate = im.surface(256, 256, (170, 120, 60, 255), (110, 70, 30, 255), 80, 5.0, 32)
    T("crate.png", crate)
    console = im.surface(512, 256, (20, 25, 35, 220), (10, 12, 18, 220), 81, 4.0)
    T("console.png", console)
    arrow_img = im.blank(16, 16)
    for y in range(4, 12):
        for x in range(8 - (y - 4), 8 + (y - 4) + 1):
            if 0 <= x < 16:
                arrow_img[y][x] = (230, 230, 230, 255)
    T("scrollbar_arrow.png", arrow_img)
    # The plain picture that the user interface's controls tint and stretch: flat white, so
    # a control shows exactly its colour.
    T("ui_window.png", im.blank(256, 256, (255, 255, 255, 255)))

def sky_cube(size):
    """Six faces (+x, -x, +y, -y, +z, -z) of a sky: blue above with soft clouds, a sun,
    a hazy horizon and dark ground below. Texel directions follow the cube-map rule
    shared by Direct3D and OpenGL."""
    clouds = im.Noise(90, 16)
    sun = xf.normalize((0.4, 0.6, 0.7))
    faces = []
    for face in range(6):
        img = []
        for y in range(size):
            row = []
            for x in range(size):
                s = 2 * (x + 0.5) / size - 1
                t = 2 * (y + 0.5) / size - 1
                d = [(1, -t, -s), (-1, -t, s), (s, 1, t), (s, -1, -t), (s, -t, 1), (-s, -t, -1)][face]
                d = xf.normalize(d)
                if d[1] >= 0:
                    c = im.mix((190, 215, 235), (60, 120, 200), min(1.0, d[1] * 1.6))
                    if d[1] > 0.05:
                        u, v = d[0] / (d[1] + 0.3) * 3, d[2] / (d[1] + 0.3) * 3
                        cl = clouds.fbm(u + 8, v + 8, 4)
                        c = im.mix(c, (255, 255, 255), max(0.0, min(1.0, (cl - 0.55) * 3.5)))
                else:
                    c = im.mix((150, 160, 165), (70, 80, 70), min(1.0, -d[1] * 3))
                g = xf.dot(d, sun)
                if g > 0.995:
                    c = (255, 250, 220)
                elif g > 0.95:
                    c = im.mix(c, (255, 240, 200), (g - 0.95) / 0.045 * 0.6)
                row.append((c[0], c[1], c[2], 255))
            img.append(row)
        faces.append(img)
    return faces


# ---- materials ---------------------------------------------------------------------------
# name -> (effect file, technique). Each file is one subset; the meshes have one container.

MATERIALS_LIST = {
    "Cel.txt": ("CelShader.fx", "Cel"),
    "CelTransparent.txt": ("CelShader.fx", "Cel"),
    "ColorCel.txt": ("ColorCelShader.fx", "ColorCel"),
    "ColorPhong.txt": ("ColorPhong.fx", "Phong"),
    "Face.txt": ("FaceShader.fx", "Face"),
    "ColorFace.txt": ("ColorFaceShader.fx", "ColorFace"),
    "Player.txt": ("Player.fx", "Player"),
    "Blob.txt": ("BlobShader.fx", "Blob"),
    "Skybox.txt": ("Skybox.fx", "Skybox"),
    "DebugDraw.txt": ("DebugDraw.fx", "Debug"),
    "NoLight.txt": ("NoLight.fx", "NoLight"),
}


def build_materials(mesh_names):
    os.makedirs(MATERIALS, exist_ok=True)
    special = {"skybox": "Skybox.txt", "blob": "Blob.txt", "player": "Player.txt",
               "enemy": "Face.txt", "bullet": "ColorPhong.txt", "bullet_large": "ColorPhong.txt",
               "spawnpoint": "NoLight.txt", "sphere": "ColorPhong.txt"}
    files = dict(MATERIALS_LIST)
    for mesh in mesh_names:
        files[mesh + ".txt"] = MATERIALS_LIST[special.get(mesh, "Cel.txt")]
    for name, (effect, technique) in files.items():
        with open(os.path.join(MATERIALS, name), "w", newline="\n") as f:
            f.write(f"// {name}: drawn with {effect}, technique {technique}.\n")
            f.write(f"shader {effect}\nbegin\ntechnique {technique}\n")
            f.write("end\n")


def main():
    only = sys.argv[2] if len(sys.argv) > 2 and sys.argv[1] == "--only" else None
    names = None
    if only in (None, "meshes"):
        names = build_meshes()
    if only in (None, "textures"):
        build_textures()
    if only == "hud":
        os.makedirs(TEXTURES, exist_ok=True)
        hud_art.build(lambda name, img: im.write_png(os.path.join(TEXTURES, name), img))
    if only in (None, "materials"):
        if names is None:
            names = [f[:-2] for f in os.listdir(MESHES) if f.endswith(".x")]
        build_materials(names)


if __name__ == "__main__":
    main()
