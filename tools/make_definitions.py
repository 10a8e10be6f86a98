#!/usr/bin/env python3
"""Writes the object definitions the editor's pickers offer that no hand-made file covers.

Environment pieces get their mesh and a box fitted to the mesh's own vertex bounds (read from
the .x file tools/make_art.py wrote), death planes restart the level when the player touches
them, collision planes are invisible walls (both are helpers: hidden in play, shown by the
editor), the textured quads are flat paintable squares for the editor's quad dialog, and the
enemy variations are the basic enemy with their own colour, health, mass and drag. A definition that already exists is never overwritten.

Standard library only; the output depends on nothing but the meshes, so reruns are identical.
"""

import math
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MESHES = os.path.join(ROOT, "data", "Assets", "Meshes")
DEFINITIONS = os.path.join(ROOT, "data", "Game Data", "Object Definitions")
MARGIN = 0.4  # the outer box sits this far outside the inner one, as in the hand-made pieces

WALLS = ["wall_2x2_allflat", "wall_2x2_allwin", "wall_2x2_divider", "wall_2x2_halfwin",
         "wall_3x3_allflat", "wall_3x3_allwin", "wall_3x3_centwin", "wall_3x3_divider",
         "wall_3x3_doorflat", "wall_3x3_doorwin", "wall_3x3_doortop", "wall_plain", "wall_roof"]
PROPS = {"ac_vent_1": "roof.png", "ac_vent_2": "roof.png", "roof_ac": "roof.png",
         "roof_chimney": "roof.png", "roof_exit": "roof.png", "roof_struct": "roof.png",
         "roof_vent": "roof.png", "scafolding": "metal.png", "scafolding2": "metal.png",
         "train_cart": "train.png", "train_pole": "train.png", "train_track": "train.png"}
PLANE_SIZES = (2, 4, 8, 16, 32)
# The editor's "New Textured Quad" dialog makes these, by its size choice.
TEXTURED_QUADS = ("TexturedQuadSmall", "TexturedQuadMedium", "TexturedQuadLarge")
QUAD_HALF_DEPTH = 0.1  # a flat quad still needs a box that paint and players can hit
DEATH_SIZES = (8, 16, 32)

# name: (comment, health, mass, drag, colour (r, g, b)); the mesh and box are the basic enemy's.
ENEMIES = {
    "FastEnemy": ("A light, quick enemy: little drag, half the mass, less health.",
                  15, 30, 0.01, (255, 220, 80)),
    "MonolithBoss": ("The boss: very heavy and hard to paint down.", 300, 600, 0.2,
                     (90, 90, 110)),
    "RainbowEnemy": ("A tinted variation of the basic enemy with a little more health.",
                     45, 60, 0.05, (180, 120, 255)),
    "Turret1": ("A turret: too heavy to push, it stands where it is placed.", 60, 1000, 0.9,
                (120, 200, 120)),
}


def mesh_bounds(name):
    """The (min, max) corners of every vertex in the mesh's Mesh blocks."""
    with open(os.path.join(MESHES, name + ".x"), encoding="ascii") as f:
        lines = f.read().splitlines()
    for line in lines:
        if "FrameTransformMatrix" in line:
            matrix = lines[lines.index(line) + 1].strip().rstrip(";")
            values = [float(v) for v in matrix.split(",")]
            if values != [1.0 if i % 5 == 0 else 0.0 for i in range(16)]:
                sys.exit(f"{name}.x: a frame is transformed; its bounds cannot be read plainly")
    low, high = [math.inf] * 3, [-math.inf] * 3
    i = 0
    while i < len(lines):
        if re.match(r"\s*Mesh\s+\w*\s*\{", lines[i]):
            count = int(lines[i + 1].strip().rstrip(";"))
            for line in lines[i + 2:i + 2 + count]:
                point = [float(v) for v in line.strip().rstrip(",;").split(";")[:3]]
                low = [min(a, b) for a, b in zip(low, point)]
                high = [max(a, b) for a, b in zip(high, point)]
            i += 2 + count
        else:
            i += 1
    if low[0] == math.inf:
        sys.exit(f"{name}.x: no vertices")
    return low, high


def num(value):
    text = f"{value:.3f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def vec(tag, v, indent):
    pad = " " * indent
    return (f"{pad}<{tag}>\n" + "".join(f'{pad}    <{a} value="{num(c)}"/>\n'
                                         for a, c in zip("xyz", v)) + f"{pad}</{tag}>\n")


def mesh_component(mesh, texture, centre, radius, paintable=True, colour=(255, 255, 255),
                   helper=False):
    """A helper's mesh is a flat, unlit marker, hidden in play and shown by the editor."""
    r, g, b = colour
    shown = "false" if helper else "true"
    return ("        <MeshComponent>\n"
            f"            <Mesh>{mesh}.x</Mesh>\n"
            f"            <Material>{'nolight.txt' if helper else 'cel.txt'}</Material>\n"
            f"            <Texture>{texture}</Texture>\n"
            f"            <Paintable>{'true' if paintable else 'false'}</Paintable>\n"
            f"            <Visible>{shown}</Visible>\n"
            f"            <PostProcess>{shown}</PostProcess>\n"
            f'            <Color alpha="255" red="{r}" green="{g}" blue="{b}"/>\n'
            f'            <Radius value="{num(radius)}"/>\n'
            + vec("Center", centre, 12) +
            '            <PaintScale x="1" y="1"/>\n'
            "        </MeshComponent>\n")


def collision(kind, collides, bounding_id, centre, half, ghost=False):
    outer = [h + MARGIN for h in half]
    return ("        <StdCollisionComponent>\n"
            f"            <CollisionType>{kind}</CollisionType>\n"
            "            <CollidesWith>\n"
            + "".join(f"                <CollisionType>{c}</CollisionType>\n" for c in collides) +
            "            </CollidesWith>\n"
            "            <BoundingBundle>\n"
            "                <Type>BOX_BUNDLE</Type>\n"
            "                <AABB>\n"
            + vec("Origin", centre, 20) +
            f'                    <HalfWidth value="{num(outer[0])}"/>\n'
            f'                    <HalfHeight value="{num(outer[1])}"/>\n'
            f'                    <HalfDepth value="{num(outer[2])}"/>\n'
            '                    <Margin value="0"/>\n'
            "                </AABB>\n"
            "                <BoundingArray>\n"
            "                    <AABB>\n"
            f"                        <BoundingID>{bounding_id}</BoundingID>\n"
            + vec("Origin", centre, 24) +
            f'                        <HalfWidth value="{num(half[0])}"/>\n'
            f'                        <HalfHeight value="{num(half[1])}"/>\n'
            f'                        <HalfDepth value="{num(half[2])}"/>\n'
            "                    </AABB>\n"
            "                </BoundingArray>\n"
            "            </BoundingBundle>\n"
            + ("            <GhostCollisionEnabled>true</GhostCollisionEnabled>\n" if ghost else "")
            + "        </StdCollisionComponent>\n")


def physical(size, mass, friction=(0.8, 0.6), restitution=0.3):
    return ("        <PhysicalProperties>\n"
            + vec("Dimensions", size, 12) +
            f'            <Mass value="{num(mass)}"/>\n'
            f'            <StaticFriction value="{num(friction[0])}"/>\n'
            f'            <KineticFriction value="{num(friction[1])}"/>\n'
            f'            <Restitution value="{num(restitution)}"/>\n'
            "        </PhysicalProperties>\n")


def document(name, comment, body):
    return ('<?xml version="1.0" ?>\n'
            f"<!-- {comment} Written by tools/make_definitions.py. -->\n"
            "<ObjectDefinition>\n"
            f"    <Name>{name}</Name>\n"
            "    <Components>\n"
            "        <StdPositionComponent/>\n"
            + body +
            "    </Components>\n"
            "</ObjectDefinition>\n")


def box_of(mesh):
    low, high = mesh_bounds(mesh)
    centre = [(a + b) / 2 for a, b in zip(low, high)]
    size = [b - a for a, b in zip(low, high)]
    return centre, size, [s / 2 for s in size], math.sqrt(sum((s / 2) ** 2 for s in size))


SOLID = ["PLAYER", "PROJECTILE", "ENEMY", "PARTICLE"]


def environment(name, mesh, texture, bounding_id):
    centre, size, half, radius = box_of(mesh)
    dims = " x ".join(num(s) for s in size)
    return document(name, f"{name}: a static piece, {dims}.",
                    mesh_component(mesh, texture, centre, radius)
                    + collision("ENVIRONMENT", SOLID, bounding_id, centre, half)
                    + physical(size, 0))


def textured_quad(name):
    """A flat, paintable square standing upright like a wall piece, solid as one."""
    centre, size, half, _ = box_of(name)
    half[2] = max(half[2], QUAD_HALF_DEPTH)
    radius = math.sqrt(sum(h * h for h in half))
    dims = " x ".join(num(s) for s in size[:2])
    return document(name, f"{name}: a flat {dims} quad for any texture, made by the editor's"
                    " textured-quad dialog.",
                    mesh_component(name, "grey_512.png", centre, radius)
                    + collision("ENVIRONMENT", SOLID, "WALL", centre, half)
                    + physical([size[0], size[1], 2 * half[2]], 0))


def death_plane(size):
    mesh = f"Plane_{size}x{size}"
    centre, dims, half, radius = box_of(mesh)
    return document(f"DeathPlane{size}x{size}",
                    f"An unseen {size} x {size} hazard under the level: a player who touches it"
                    " has fallen, and the level restarts.",
                    mesh_component(mesh, "NONE", centre, radius, paintable=False,
                                   colour=(255, 0, 0), helper=True)
                    + collision("TRIGGER", ["PLAYER"], "DEATH", centre, half, ghost=True))


def collision_plane(size):
    mesh = f"Plane_{size}x{size}"
    centre, dims, half, radius = box_of(mesh)
    return document(f"CollisionPlane{size}x{size}",
                    f"An invisible {size} x {size} plane that players and enemies stand on;"
                    " paint goes through.",
                    mesh_component(mesh, "NONE", centre, radius, paintable=False,
                                   colour=(0, 128, 255), helper=True)
                    + collision("INVISIBLE_WALL", ["PLAYER", "ENEMY"], "GROUND", centre, half)
                    + physical(dims, 0, (0.0, 0.0), 0.0))


def enemy(name, comment, health, mass, drag, colour):
    with open(os.path.join(DEFINITIONS, "BasicEnemy.xml"), encoding="ascii") as f:
        basic = f.read()
    # The box is the basic enemy's (a walker's body, not the mesh's outstretched extents),
    # so every variation collides the same way; only what the format lets differ does.
    body = re.search(r"(        <StdCollisionComponent>.*?</StdCollisionComponent>\n)", basic,
                     re.S).group(1)
    r, g, b = colour
    return document(name, comment,
                    "        <MotionComponent>\n"
                    '            <GravityScale value="1.0"/>\n'
                    f'            <Drag value="{num(drag)}"/>\n'
                    "        </MotionComponent>\n"
                    + body
                    + physical([1.6, 3.2, 1.6], mass, (0.6, 0.4), 0.1)
                    + mesh_component("enemy", "enemy.png", [0, 0, 0], 2.0, colour=(r, g, b))
                    + "        <BasicHealth>\n"
                    f'            <Health value="{health}"/>\n'
                    "        </BasicHealth>\n"
                    "        <SoundComponent>\n"
                    "            <Sound>\n"
                    "                <File>enemy_hit.wav</File>\n"
                    '                <Type type="0"/>\n'
                    "            </Sound>\n"
                    "        </SoundComponent>\n")


def definitions():
    out = {}
    for name in WALLS:
        out[name] = lambda n=name: environment(n, n, "wall_3x3_tunnel.png", "WALL")
    for name, texture in PROPS.items():
        out[name] = lambda n=name, t=texture: environment(n, n, t, "WALL")
    for size in PLANE_SIZES:
        n = f"Plane_{size}x{size}"
        out[n] = lambda n=n: environment(n, n, "grey_512.png", "GROUND")
    for name in TEXTURED_QUADS:
        out[name] = lambda n=name: textured_quad(n)
    for size in DEATH_SIZES:
        out[f"DeathPlane{size}x{size}"] = lambda s=size: death_plane(s)
        out[f"CollisionPlane{size}x{size}"] = lambda s=size: collision_plane(s)
    for name, args in ENEMIES.items():
        out[name] = lambda n=name, a=args: enemy(n, *a)
    return out


def main():
    existing = {f.lower() for f in os.listdir(DEFINITIONS)}
    written = 0
    for name, make in sorted(definitions().items()):
        if (name + ".xml").lower() in existing:
            continue  # a hand-made definition stays as it is
        with open(os.path.join(DEFINITIONS, name + ".xml"), "w", encoding="ascii",
                  newline="\n") as f:
            f.write(make())
        written += 1
    print(f"wrote {written} definitions")


if __name__ == "__main__":
    main()
