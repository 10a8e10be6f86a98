#!/usr/bin/env python3
"""Writes the game's level files into "data/Game Data/Level Definitions": the five levels of
the level order, the main-menu level and the credits level. Deterministic: running it again
gives the same files. Standard library only.

    tools/make_levels.py

Units: the player runs at 75 units a second and stands 4.4 tall; a "floor" slab is 40 x 1 x 40
(top at y = 0.5 when it stands at y = 0), a "wall" 20 long, 10 high and 1 deep, a "platform"
10 x 1 x 10. Every level runs along +z from its player spawn point. Each level's death sphere
has its centre far overhead, so its lower surface lies flat a little below the floors: a fall
off any edge leaves the level within a few units, wherever it happens.
"""

import math
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "data", "Game Data",
                                    "Level Definitions"))

# The death sphere's centre stands this far above the level.
SPHERE_HEIGHT = 1000.0


def num(value):
    """A number the way the level writer writes it (%f)."""
    return f"{value:f}"


def vector(name, x, y, z, indent):
    pad = " " * indent
    inner = " " * (indent + 4)
    return (f"{pad}<{name}>\n{inner}<x value=\"{num(x)}\" />\n{inner}<y value=\"{num(y)}\" />\n"
            f"{inner}<z value=\"{num(z)}\" />\n{pad}</{name}>\n")


def value(name, v, indent):
    return " " * indent + f"<{name} value=\"{v if isinstance(v, int) else num(v)}\" />\n"


def text(name, t, indent):
    return " " * indent + f"<{name}>{t}</{name}>\n"


class Level:
    def __init__(self, name, comment):
        self.name = name
        self.comment = comment
        self.parts = []
        self.points = []  # positions that the death sphere must hold

    # ---- elements ----------------------------------------------------------------------
    def music(self, *songs):
        body = "".join(text("Song", s, 8) for s in songs)
        self.parts.append(f"    <Music>\n{body}    </Music>\n")

    def mode(self, mode):
        self.parts.append(text("Mode", mode, 4))

    def time_limit(self, seconds):
        self.parts.append(value("TimeLimit", float(seconds), 4))

    def light(self, index, x, y, z):
        self.parts.append("    <Light>\n" + value("Index", index, 8) +
                          vector("Position", x, y, z, 8) + "    </Light>\n")

    def player_spawn(self, x, y, z, fx=0.0, fz=1.0):
        self.points.append((x, y, z))
        self.parts.append("    <SpawnPoint>\n" + text("Type", "Player", 8) +
                          vector("Position", x, y, z, 8) + vector("Facing", fx, 0, fz, 8) +
                          "    </SpawnPoint>\n")

    def enemy_spawn(self, x, y, z, rate, concurrent, total, *names):
        body = (text("Type", "Continuous", 8) + vector("Position", x, y, z, 8) +
                value("SpawnRate", float(rate), 8) + value("MaxConcurrent", concurrent, 8) +
                value("MaxSpawn", total, 8) + "".join(text("SpawnObject", n, 8) for n in names))
        self.parts.append(f"    <SpawnPoint>\n{body}    </SpawnPoint>\n")

    def checkpoint(self, x, y, z, look=(0.0, 0.0, 1.0), first=False):
        self.points.append((x, y, z))
        body = ("        <First />\n" if first else "") + vector("Position", x, y, z, 8) + \
            vector("LookAt", *look, 8)
        self.parts.append(f"    <CheckPoint>\n{body}    </CheckPoint>\n")

    def obj(self, kind, x, y, z, yaw=0.0, texture=None, paintable=None, sound=None,
            behavior=None, pitch=0.0):
        """One object; yaw and pitch in degrees (about y, then about x)."""
        self.points.append((x, y, z))
        body = text("Type", kind, 8)
        if texture:
            body += text("Texture", texture, 8)
        if paintable is not None:
            body += text("Paintable", "true" if paintable else "false", 8)
        if sound:
            body += f"        <AmbientSound volume=\"{num(sound[1])}\">{sound[0]}</AmbientSound>\n"
        body += vector("Position", x, y, z, 8)
        if yaw or pitch:
            w, qx, qy, qz = quaternion(yaw, pitch)
            body += ("        <Rotation>\n" + value("w", w, 12) + value("x", qx, 12) +
                     value("y", qy, 12) + value("z", qz, 12) + "        </Rotation>\n")
        if behavior:
            body += "        <Behavior>\n" + behavior + "        </Behavior>\n"
        self.parts.append(f"    <Object>\n{body}    </Object>\n")

    def floors(self, x0, z0, nx, nz, y=0.0, step=40.0, kind="floor"):
        """A grid of floor slabs, nx along x and nz along z, from (x0, z0)."""
        for i in (0, nx - 1):
            for k in (0, nz - 1):
                self.points.append((x0 + i * step, y, z0 + k * step))
        self.parts.append(
            "    <Group>\n" + text("Type", "Grid", 8) + "        <Object>\n" +
            text("Type", kind, 12) + vector("Position", x0, y, z0, 12) + "        </Object>\n" +
            value("PosDeltaX", step, 8) + value("PosDeltaY", 0.0, 8) + value("PosDeltaZ", step, 8) +
            value("ObjectCountX", nx, 8) + value("ObjectCountY", 1, 8) +
            value("ObjectCountZ", nz, 8) + "    </Group>\n")

    def line(self, kind, x, y, z, dx, dy, dz, count):
        self.points.append((x, y, z))
        self.points.append((x + dx * (count - 1), y + dy * (count - 1), z + dz * (count - 1)))
        self.parts.append(
            "    <Group>\n" + text("Type", "SLine", 8) + "        <Object>\n" +
            text("Type", kind, 12) + vector("Position", x, y, z, 12) + "        </Object>\n" +
            value("PosDeltaX", float(dx), 8) + value("PosDeltaY", float(dy), 8) +
            value("PosDeltaZ", float(dz), 8) + value("ObjectCount", count, 8) +
            "    </Group>\n")

    def wall_run(self, x, z0, z1, y=5.5, along="z", texture=None):
        """Walls from z0 to z1 at x (along z), or from x0 = z0 to x1 = z1 at z = x (along x)."""
        count = int(round((z1 - z0) / 20.0))
        for i in range(count):
            c = z0 + 10.0 + 20.0 * i
            if along == "z":
                self.obj("wall", x, y, c, yaw=90.0, texture=texture)
            else:
                self.obj("wall", c, y, x, texture=texture)

    # ---- output ------------------------------------------------------------------------
    def death_sphere(self, below=25.0):
        """Centre overhead; the lowest point of the level's floors stands `below` units
        inside the lower surface at the far corners and more towards the middle."""
        xs = [p[0] for p in self.points]
        zs = [p[2] for p in self.points]
        cx, cz = (min(xs) + max(xs)) / 2.0, (min(zs) + max(zs)) / 2.0
        low = min(p[1] for p in self.points)
        reach = max(math.hypot(p[0] - cx, p[2] - cz) for p in self.points) + 40.0
        cy = low + SPHERE_HEIGHT
        radius = math.sqrt(reach * reach + (SPHERE_HEIGHT + below) ** 2)
        return ("    <DeathSphere>\n" + vector("Center", cx, cy, cz, 8) +
                value("Radius", radius, 8) + "    </DeathSphere>\n")

    def write(self):
        os.makedirs(ROOT, exist_ok=True)
        path = os.path.join(ROOT, self.name + ".xml")
        with open(path, "w", newline="\n") as f:
            f.write("<?xml version=\"1.0\" ?>\n")
            f.write(f"<!-- {self.comment} -->\n")
            f.write("<Level>\n")
            f.write(text("LevelName", self.name, 4))
            f.write("".join(self.parts))
            f.write(self.death_sphere())
            f.write("</Level>\n")


def quaternion(yaw, pitch=0.0):
    """(w, x, y, z) of a turn by pitch degrees about x followed by yaw degrees about y."""
    hy, hp = math.radians(yaw) / 2.0, math.radians(pitch) / 2.0
    qy = (math.cos(hy), 0.0, math.sin(hy), 0.0)
    qp = (math.cos(hp), math.sin(hp), 0.0, 0.0)
    # The level reader's rotation is a row-vector matrix: pitch first, then yaw, is the
    # product qp then qy in that convention: q = qy * qp (Hamilton).
    w1, x1, y1, z1 = qy
    w2, x2, y2, z2 = qp
    return (w1 * w2 - x1 * x2 - y1 * y2 - z1 * z2,
            w1 * x2 + x1 * w2 + y1 * z2 - z1 * y2,
            w1 * y2 - x1 * z2 + y1 * w2 + z1 * x2,
            w1 * z2 + x1 * y2 - y1 * x2 + z1 * w2)


# ---- behaviours --------------------------------------------------------------------------

def machine(kind, state, params=""):
    return (f"            <StateMachine>\n                <Name>{kind}</Name>\n"
            f"                <StartingState>{state}</StartingState>\n{params}"
            f"            </StateMachine>\n")


def mover(points, time, pause):
    """A MoverFSM path visiting the points in turn and back to the first."""
    body = ""
    for i, (x, y, z) in enumerate(points):
        body += ("                <Path>\n" + vector("Position", x, y, z, 20) +
                 value("Next", (i + 1) % len(points), 20) + value("Time", float(time), 20) +
                 value("Pause", float(pause), 20) + "                </Path>\n")
    return machine("MoverFSM", "Move", body)


def rotator(speed):
    return machine("ConstantRotatorFSM", "ConstantRotate",
                   vector("Pivot", 0, 0, 0, 16) + vector("Axis", 0, 1, 0, 16) +
                   value("Speed", float(speed), 16) + "                <SelfPivot />\n")


def hover():
    return machine("HoverFSM", "Init")


def tooltip(image, reach, seconds=4.0):
    """A hint picture near the top right of the screen while the player is within reach (in
    units; the parameter is its square), shown once, for at least the seconds given."""
    body = (value("Radius", float(reach * reach), 16) + "                <Once />\n" +
            "                <Position x=\"-200\" y=\"200\" />\n" + value("FontSize", 0, 16) +
            "                <TextColor a=\"1\" r=\"0\" g=\"0\" b=\"0\" />\n" +
            "                <BackgroundColor a=\"1\" r=\"1\" g=\"1\" b=\"1\" />\n" +
            value("Duration", float(seconds), 16) + value("NoobTimer", 0.0, 16) +
            text("Image", image, 16))
    return machine("TooltipFSM", "Idle", body)


def scenery(level, z_far, x_span=112.0):
    """Pillars along both edges of a lane 120 wide."""
    z = 20.0
    while z < z_far:
        for side in (-1, 1):
            level.obj("pillar", side * x_span / 2.0, 6.5, z)
        z += 80.0


# ---- the levels --------------------------------------------------------------------------

def level1():
    lv = Level("level1", "Level 1: the paint gun. Walk forward: the gun lies on the path, "
                         "white paint (right button) covers the practice walls, and the goal "
                         "waits at the end of the lane.")
    lv.music("song1.mp3")
    lv.player_spawn(0.0, 3.2, 0.0)
    lv.floors(-40.0, 0.0, 3, 8)
    # The first hint: how to move and paint, shown as the player sets off.
    lv.obj("leveltitle", -20.0, 6.6, 60.0, yaw=-15.0, texture="level_text_01.png",
           behavior=tooltip("Tooltip_intro.png", 90.0))
    lv.obj("gunpickup", 0.0, 2.0, 70.0, behavior=rotator(1.0))
    lv.wall_run(-50.0, 120.0, 200.0)
    lv.wall_run(50.0, 120.0, 200.0)
    lv.obj("crate", -30.0, 2.0, 230.0)
    lv.obj("crate", 32.0, 2.0, 215.0, yaw=30.0)
    lv.obj("crate", 30.0, 5.0, 214.0, yaw=10.0)
    lv.obj("goal", 0.0, 3.5, 260.0)
    scenery(lv, 280.0)
    lv.light(0, 0.0, 25.0, 20.0)
    lv.light(1, 0.0, 25.0, 160.0)
    lv.light(2, 0.0, 25.0, 260.0)
    lv.write()


def level2():
    lv = Level("level2", "Level 2: green paint jumps. Take the gun and the green can, paint "
                         "the ground before the cliff green and walk onto it: it throws you "
                         "up onto the plateau, where a checkpoint and the goal wait.")
    lv.music("song1.mp3")
    lv.checkpoint(0.0, 3.2, 0.0, first=True)
    lv.player_spawn(0.0, 3.2, 0.0)
    lv.floors(-40.0, 0.0, 3, 4)
    lv.obj("leveltitle", -20.0, 6.6, 60.0, yaw=-15.0, texture="level_text_02.png")
    lv.obj("gunpickup", 0.0, 2.0, 30.0, behavior=rotator(1.0))
    lv.obj("greenpaint", 0.0, 2.0, 60.0, behavior=rotator(1.0) + hover())
    # Near the first checkpoint: what a checkpoint does.
    lv.obj("crate", -30.0, 2.0, 20.0, behavior=tooltip("tooltip_checkpoint.png", 30.0))
    # The cliff: three rows of walls facing the start, 30 high.
    for row in range(3):
        for i in range(6):
            lv.obj("wall", -50.0 + 20.0 * i, 5.5 + 10.0 * row, 140.0)
    # The plateau is long: a green jump throws the player high and far.
    lv.floors(-40.0, 160.0, 3, 8, y=30.0)
    lv.checkpoint(0.0, 33.2, 180.0)
    lv.obj("crate", -30.0, 32.0, 260.0)
    lv.obj("crate", 25.0, 32.0, 300.0, yaw=45.0)
    lv.obj("goal", 0.0, 33.5, 400.0)
    lv.light(0, 0.0, 25.0, 60.0)
    lv.light(1, 0.0, 55.0, 200.0)
    lv.light(2, 0.0, 55.0, 380.0)
    lv.write()


def level3():
    lv = Level("level3", "Level 3: moving platforms and red paint. Ride the ferry across the "
                         "void, take the red can, paint the runway red and run off its end: "
                         "only that speed carries you over the long drop to the goal.")
    lv.music("song1.mp3")
    lv.player_spawn(0.0, 3.2, 0.0)
    lv.checkpoint(0.0, 3.2, 0.0, first=True)
    lv.floors(-40.0, 0.0, 3, 3)
    lv.obj("leveltitle", -20.0, 6.6, 60.0, yaw=-15.0, texture="level_text_03.png")
    lv.obj("gunpickup", 0.0, 2.0, 40.0, behavior=rotator(1.0))
    # The ferry shuttles over the void between the two shores (their edges at z 100 and 260).
    lv.obj("platform", 0.0, 0.0, 105.0,
           behavior=mover([(0.0, 0.0, 105.0), (0.0, 0.0, 255.0)], 4.0, 2.0))
    lv.floors(-40.0, 280.0, 3, 2)
    lv.checkpoint(0.0, 3.2, 290.0)
    lv.obj("redpaint", 0.0, 2.0, 310.0)
    # The runway, then the drop: the far shore stands 20 lower, 180 beyond the runway's end.
    # Running off the end at 75 a second carries the player some 150 before it has fallen
    # 20; red paint's doubled speed carries it some 300.
    lv.floors(0.0, 360.0, 1, 5)
    lv.floors(-40.0, 740.0, 3, 5, y=-20.0)
    lv.obj("goal", 0.0, -16.5, 870.0)
    lv.obj("crate", 30.0, -18.0, 760.0)
    lv.light(0, 0.0, 25.0, 40.0)
    lv.light(1, 0.0, 25.0, 180.0)
    lv.light(2, 0.0, 25.0, 320.0)
    lv.light(3, 0.0, 25.0, 480.0)
    lv.light(4, 0.0, 5.0, 850.0)
    lv.write()


def level4():
    lv = Level("level4", "Level 4: blue paint and enemies; elimination. Enemies drop into the "
                         "arena: push them into the pit in its middle. Paint the east wall "
                         "and the ceiling blue to climb up to the goal on its ledge; it only "
                         "counts once every enemy is gone.")
    lv.music("song1.mp3")
    lv.mode("elimination")
    lv.player_spawn(0.0, 3.2, -60.0)
    lv.checkpoint(0.0, 3.2, -60.0, first=True)
    lv.obj("leveltitle", -20.0, 6.6, 0.0, yaw=-15.0, texture="level_text_04.png")
    lv.obj("gunpickup", 0.0, 2.0, -30.0, behavior=rotator(1.0))
    lv.obj("bluepaint", 20.0, 2.0, -30.0)
    lv.obj("redpaint", -20.0, 2.0, -30.0)
    # The arena: 200 x 200 of floor around a 40 x 40 pit in the middle.
    for i in range(5):
        for k in range(5):
            if (i, k) != (2, 2):
                lv.obj("floor", -80.0 + 40.0 * i, 0.0, 20.0 + 40.0 * k, paintable=True)
    lv.floors(-40.0, -60.0, 3, 2)
    # The east wall, 40 high, and the ceiling slab above the ledge.
    for row in range(4):
        for i in range(10):
            lv.obj("wall", 100.0, 5.5 + 10.0 * row, 10.0 + 20.0 * i, yaw=90.0)
    lv.floors(120.0, 100.0, 1, 2, y=40.0)
    lv.obj("floor", 80.0, 60.0, 120.0)
    lv.obj("goal", 120.0, 43.5, 120.0)
    # Away from the pit: the enemies land within 10 of it.
    lv.enemy_spawn(-50.0, 6.0, 140.0, 3.0, 4, 4, "BasicEnemy")
    lv.light(0, 0.0, 30.0, -40.0)
    lv.light(1, -40.0, 30.0, 100.0)
    lv.light(2, 60.0, 30.0, 100.0)
    lv.light(3, 120.0, 50.0, 120.0)
    lv.write()


def level5():
    lv = Level("level5", "Level 5: hold out. Enemies keep coming; in 150 seconds the level "
                         "is over, or sooner at the goal: green to the terrace, blue up the "
                         "tower wall, red along the bridge.")
    lv.music("song1.mp3")
    lv.time_limit(150.0)
    lv.player_spawn(0.0, 3.2, 0.0)
    lv.checkpoint(0.0, 3.2, 0.0, first=True)
    lv.floors(-80.0, 0.0, 5, 5)
    lv.obj("leveltitle", -20.0, 6.6, 60.0, yaw=-15.0, texture="level_text_05.png")
    lv.obj("gunpickup", 0.0, 2.0, 30.0, behavior=rotator(1.0))
    lv.obj("greenpaint", -20.0, 2.0, 40.0)
    lv.obj("bluepaint", 0.0, 2.0, 50.0)
    lv.obj("redpaint", 20.0, 2.0, 40.0)
    lv.enemy_spawn(0.0, 6.0, 100.0, 4.0, 1000000, -1, "BasicEnemy")
    # The terrace (30 up) beyond the wall at z 180, the tower wall (60 up) behind it, and the
    # bridge along the tower's top to the goal.
    for row in range(3):
        for i in range(6):
            lv.obj("wall", -50.0 + 20.0 * i, 5.5 + 10.0 * row, 180.0)
    lv.floors(-40.0, 200.0, 3, 2, y=30.0)
    lv.checkpoint(0.0, 33.2, 210.0)
    for row in range(3):
        for i in range(6):
            lv.obj("wall", -50.0 + 20.0 * i, 35.5 + 10.0 * row, 260.0)
    lv.floors(0.0, 280.0, 1, 8, y=60.0)
    lv.obj("goal", 0.0, 63.5, 560.0)
    lv.light(0, 0.0, 30.0, 40.0)
    lv.light(1, 0.0, 30.0, 140.0)
    lv.light(2, 0.0, 60.0, 220.0)
    lv.light(3, 0.0, 85.0, 400.0)
    lv.light(4, 0.0, 85.0, 540.0)
    lv.write()


def mainmenu4():
    """The 3D main menu: seen from the menu camera at (86.5, -29.48, -167.73), looking
    along +z; the four entries stand in a column 30 ahead of it."""
    lv = Level("mainmenu4", "The main menu: the four menu entries in front of the menu "
                            "camera, on a paintable stage.")
    lv.music("titlescreen.mp3")
    cx, cy, cz = 86.5, -29.48, -167.73
    # Where the menu camera stands, for a player that plays this level (never in the game).
    lv.player_spawn(cx, cy - 2.3, cz)
    lv.obj("floor", cx, cy - 5.5, cz + 20.0)
    lv.obj("floor", cx, cy - 5.5, cz + 60.0)
    for i, entry in enumerate(("menustartgame", "menucredits", "menufullscreen",
                               "menuquitgame")):
        lv.obj(entry, cx, cy + 4.5 - 3.0 * i, cz + 30.0)
    for side in (-1, 1):
        lv.obj("wall", cx + side * 14.0, cy, cz + 48.0, yaw=side * 25.0)
        lv.obj("pillar", cx + side * 9.0, cy + 1.0, cz + 36.0)
        lv.obj("crate", cx + side * 6.0, cy - 3.5, cz + 27.0, yaw=side * 20.0)
    lv.obj("wall", cx, cy + 2.0, cz + 56.0)
    lv.obj("greenpaint", cx - 6.0, cy - 0.5, cz + 27.0, behavior=rotator(1.0))
    lv.obj("bluepaint", cx + 6.0, cy - 0.5, cz + 27.0, behavior=rotator(1.0))
    lv.light(0, cx, cy + 12.0, cz + 18.0)
    lv.light(1, cx - 15.0, cy + 5.0, cz + 35.0)
    lv.light(2, cx + 15.0, cy + 5.0, cz + 35.0)
    lv.write()


def credits2():
    lv = Level("credits2", "The credits: the crawl runs over a quiet stage (the level reader "
                           "adds the credits crawl to this level by its name).")
    lv.music("titlescreen.mp3")
    lv.player_spawn(0.0, 3.2, 0.0)
    # A dark stage beside the crawl's light column (the crawl's own background picture is
    # light for its black lines, so the stage keeps a texture of its own).
    for i in range(3):
        for k in range(3):
            lv.obj("floor", -40.0 + 40.0 * i, 0.0, 40.0 * k, texture="black_512.png",
                   paintable=False)
    lv.obj("leveltitle", 0.0, 6.6, 70.0, texture="credits_title.png")
    for side in (-1, 1):
        lv.obj("pillar", side * 20.0, 6.5, 60.0)
        lv.obj("greenpaint", side * 10.0, 2.0, 40.0, behavior=rotator(0.5))
    lv.obj("redpaint", 0.0, 2.0, 45.0, behavior=rotator(0.5))
    lv.light(0, 0.0, 20.0, 40.0)
    lv.write()


def main():
    for make in (level1, level2, level3, level4, level5, mainmenu4, credits2):
        make()


if __name__ == "__main__":
    main()
