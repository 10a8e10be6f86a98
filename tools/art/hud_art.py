"""Pictures of the title, the 3D main menu, the head-up display and the pause menu.

build(T) writes each picture through T(name, pixels): the two logos (1280 x 800, transparent
around the word so the menu scene shows through the last one), the loading badge, the three
ability icons at 256 and 512 pixels (white, so the sprite's tint gives the paint's colour),
the menu boards' pictures for their "Idle" and "MouseOver" looks, the pause menu's atlas and
the five level titles. Only the standard library (and images.py) is used.
"""
import math
import random

import images as im

WHITE = (255, 255, 255, 255)
INK = (30, 30, 35, 255)
PAINT = {"green": (60, 200, 70, 255), "red": (220, 50, 40, 255), "blue": (50, 90, 230, 255)}


def fill_polygon(img, points, color, samples=2):
    """Fills the polygon (pixel coordinates) with coverage anti-aliasing."""
    h, w = len(img), len(img[0])
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    x0, x1 = max(0, int(min(xs))), min(w - 1, int(max(xs)) + 1)
    y0, y1 = max(0, int(min(ys))), min(h - 1, int(max(ys)) + 1)
    n = len(points)
    step = 1.0 / samples
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            inside = 0
            for sy in range(samples):
                py = y + (sy + 0.5) * step
                for sx in range(samples):
                    px = x + (sx + 0.5) * step
                    c = False
                    j = n - 1
                    for i in range(n):
                        xi, yi = points[i]
                        xj, yj = points[j]
                        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
                            c = not c
                        j = i
                    inside += c
            if inside:
                cov = inside / (samples * samples)
                old = img[y][x]
                img[y][x] = im.mix(old, color, cov) if old[3] else color[:3] + (color[3] * cov,)


def thick_line(img, a, b, width, color):
    dx, dy = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dy) or 1.0
    nx, ny = -dy / length * width / 2, dx / length * width / 2
    fill_polygon(img, [(a[0] + nx, a[1] + ny), (b[0] + nx, b[1] + ny), (b[0] - nx, b[1] - ny),
                       (a[0] - nx, a[1] - ny)], color)


def arrow(img, tail, tip, shaft, head, color):
    """A filled arrow from tail to tip: a shaft of the given width and a head of that size."""
    dx, dy = tip[0] - tail[0], tip[1] - tail[1]
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    base = (tip[0] - ux * head, tip[1] - uy * head)
    thick_line(img, tail, base, shaft, color)
    px, py = -uy * head * 0.7, ux * head * 0.7
    fill_polygon(img, [tip, (base[0] + px, base[1] + py), (base[0] - px, base[1] - py)], color)


def outlined(draw, size, outline=6):
    """Draws white shapes with a dark rim: the shapes drawn twice, dark and widened first."""
    img = im.blank(size, size)
    draw(img, size, INK, outline * size / 256.0)
    draw(img, size, WHITE, 0.0)
    return img


def jump_icon(size):
    def draw(img, s, color, grow):
        k = s / 256.0
        # A spring: a zigzag under an arrow pointing up.
        pts = [(70, 215), (186, 200), (70, 180), (186, 165), (70, 150)]
        for a, b in zip(pts, pts[1:]):
            thick_line(img, (a[0] * k, a[1] * k), (b[0] * k, b[1] * k), 16 * k + grow * 2, color)
        arrow(img, (128 * k, 140 * k), (128 * k, 20 * k - grow), 34 * k + grow * 2,
              70 * k + grow * 2, color)
    return outlined(draw, size)


def speed_icon(size):
    def draw(img, s, color, grow):
        k = s / 256.0
        # Two chevrons pointing right and three speed lines behind them.
        for x in (95, 160):
            fill_polygon(img, [((x - 40) * k - grow, 40 * k - grow), ((x + 5) * k, 40 * k - grow),
                               ((x + 70) * k + grow, 128 * k), ((x + 5) * k, 216 * k + grow),
                               ((x - 40) * k - grow, 216 * k + grow), ((x + 25) * k, 128 * k)],
                         color)
        for y in (70, 128, 186):
            thick_line(img, (10 * k, y * k), (50 * k, y * k), 14 * k + grow * 2, color)
    return outlined(draw, size)


def stick_icon(size):
    """A 2 x 2 atlas: ceiling (top left), floor (top right), wall (bottom left)."""
    img = im.blank(size, size)
    cell = size // 2

    def one(ox, oy, kind):
        def draw(sub, s, color, grow):
            k = s / 256.0
            if kind == "ceiling":
                thick_line(sub, (20 * k, 35 * k), (236 * k, 35 * k), 26 * k + grow * 2, color)
                arrow(sub, (128 * k, 230 * k), (128 * k, 62 * k - grow), 34 * k + grow * 2,
                      70 * k + grow * 2, color)
            elif kind == "floor":
                thick_line(sub, (20 * k, 221 * k), (236 * k, 221 * k), 26 * k + grow * 2, color)
                arrow(sub, (128 * k, 26 * k), (128 * k, 194 * k + grow), 34 * k + grow * 2,
                      70 * k + grow * 2, color)
            else:
                thick_line(sub, (221 * k, 20 * k), (221 * k, 236 * k), 26 * k + grow * 2, color)
                arrow(sub, (26 * k, 128 * k), (194 * k + grow, 128 * k), 34 * k + grow * 2,
                      70 * k + grow * 2, color)
        sub = outlined(draw, cell)
        for y in range(cell):
            img[oy + y][ox:ox + cell] = sub[y]

    one(0, 0, "ceiling")
    one(cell, 0, "floor")
    one(0, cell, "wall")
    return img


def tinted_splat(size, seed, color):
    sp = im.splat(size, seed, blobs=12, spread=0.3, dots=6)
    return [[color[:3] + (p[3] * color[3] / 255.0,) for p in row] for row in sp]


def paste(img, sub, ox, oy):
    h, w = len(img), len(img[0])
    for y, row in enumerate(sub):
        for x, p in enumerate(row):
            px, py = ox + x, oy + y
            if p[3] and 0 <= px < w and 0 <= py < h:
                a = p[3] / 255.0
                old = img[py][px]
                if old[3]:
                    img[py][px] = im.mix(old, p[:3] + (255,), a)
                else:
                    img[py][px] = p
    return img


def logo(word, tagline, color, seed):
    """1280 x 800: the word large over three splats of the game's paints, the tagline below.
    The art is laid out for the top 768 rows of a 1024 x 768 screen scaled up, so everything
    sits inside the middle 1024 columns and above row 740."""
    img = im.blank(1280, 800)
    rnd = random.Random(seed)
    for i, paint in enumerate(("green", "red", "blue")):
        s = 200
        paste(img, tinted_splat(s, seed + i, PAINT[paint]),
              300 + i * 240 + rnd.randint(-30, 30), 200 + rnd.randint(-40, 40))
    scale = 20
    im.centered_text(img, word, 290, scale, color + (255,), (0, 0, 0, 255))
    im.centered_text(img, tagline, 470, 6, (235, 235, 235, 255), (0, 0, 0, 255))
    return img


def loading_badge():
    img = im.blank(256, 64, (0, 0, 0, 0))
    im.rect(img, 0, 0, 256, 64, (20, 20, 30, 210))
    im.rect(img, 3, 3, 253, 61, (45, 50, 70, 210))
    im.centered_text(img, "LOADING...", 18, 4, WHITE, (0, 0, 0, 255))
    for i, paint in enumerate(("green", "red", "blue")):
        im.rect(img, 20 + i * 80, 52, 76 + i * 80, 57, PAINT[paint])
    return img


def menu_board(word, color, hover):
    """The upper half is the board's face: the word in black on a white panel (the board's
    colour tints it), yellow under the pointer; the lower half covers the rest of the board.
    The face's mesh maps the texture mirrored, so the picture is drawn mirrored."""
    base = color + (255,)
    img = im.surface(256, 256, base, im.mix(base, (0, 0, 0, 255), 0.4), 60)
    panel = (255, 230, 70, 255) if hover else (250, 250, 250, 255)
    im.rect(img, 0, 0, 256, 128, (20, 20, 20, 255))
    im.rect(img, 6, 6, 250, 122, panel)
    lines = word.split(" ") if im.text_width(word, 5) > 236 else [word]
    scale = 5 if all(im.text_width(line, 5) <= 236 for line in lines) else 4
    top = 64 - (len(lines) * 9 * scale - 2 * scale) // 2
    for i, line in enumerate(lines):
        im.centered_text(img, line, top + i * 9 * scale, scale, (10, 10, 10, 255))
    return [row[::-1] for row in img]


def check_box(img, x, y, size, checked, color):
    im.rect(img, x, y, x + size, y + size, color)
    im.rect(img, x + 2, y + 2, x + size - 2, y + size - 2, (40, 45, 65, 255))
    if checked:
        thick_line(img, (x + 4, y + size * 0.55), (x + size * 0.4, y + size - 4), 3, color)
        thick_line(img, (x + size * 0.4, y + size - 4), (x + size - 3, y + 3), 3, color)


def pause_atlas():
    """The panel (283 x 453) at the left; the pictures the buttons show are stacked at x 283
    in the rectangles the "PauseMenu" definition cuts."""
    img = im.blank(512, 512)
    im.rect(img, 0, 0, 283, 453, (25, 28, 40, 235))
    im.rect(img, 5, 5, 278, 448, (45, 52, 75, 235))
    x = (283 - im.text_width("PAUSED", 5)) // 2
    im.text(img, "PAUSED", x, 30, 5, WHITE, (0, 0, 0, 255))
    for i, paint in enumerate(("green", "red", "blue")):
        im.rect(img, 60 + i * 56, 78, 108 + i * 56, 84, PAINT[paint])
    x = (283 - im.text_width("ESC: BACK TO GAME", 1)) // 2
    im.text(img, "ESC: BACK TO GAME", x, 425, 1, (200, 200, 210, 255))

    def button(top, bottom, right, word, scale, fill=(70, 85, 125, 255)):
        im.rect(img, 283, top, right, bottom, fill)
        im.rect(img, 284, top + 1, right - 1, bottom - 1, im.mix(fill, WHITE, 0.15))
        w = im.text_width(word, scale)
        im.text(img, word, 283 + (right - 283 - w) // 2, top + (bottom - top - 7 * scale) // 2,
                scale, WHITE)

    button(0, 24, 433, "RESUME", 2)
    button(24, 42, 418, "RESTART LEVEL", 1)
    button(42, 78, 373, "QUIT", 3, (150, 50, 45, 255))
    # The mouse panel: its label above the 15-pixel sensitivity bar at its foot.
    im.rect(img, 283, 78, 447, 123, (55, 65, 95, 255))
    im.text(img, "MOUSE SPEED", 290, 84, 2, WHITE)
    for checked, top in ((True, 123), (False, 150)):
        im.rect(img, 283, top, 439, top + 27, (70, 85, 125, 255))
        check_box(img, 287, top + 4, 19, checked, WHITE)
        im.text(img, "INVERT MOUSE Y", 312, top + 10, 1, WHITE)
    return img


def level_title(i, name):
    img = im.blank(512, 128)
    im.centered_text(img, f"LEVEL {i}", 14, 8, WHITE, (0, 0, 0, 220))
    im.centered_text(img, name, 84, 4, (255, 220, 60, 255), (0, 0, 0, 220))
    return img


LEVEL_NAMES = ("FIRST STEPS", "GREEN HEIGHTS", "RED RUSH", "BLUE WALLS", "ROOFTOPS")


def build(T):
    for size in (256, 512):
        T(f"jump_{size}.png", jump_icon(size))
        T(f"speed_{size}.png", speed_icon(size))
        T(f"stick_{size}.png", stick_icon(size))
    T("logo_wenstal.png", logo("WENSTAL", "PAINT STUDIO", (230, 200, 80), 700))
    T("logo_quorvix.png", logo("QUORVIX", "PRESENTS KOV", (120, 200, 240), 710))
    T("level_loading.png", loading_badge())
    for name, word, color in (("menu_start", "START GAME", (60, 170, 80)),
                              ("menu_quit", "QUIT", (190, 60, 50)),
                              ("menu_fullscreen", "FULL SCREEN", (70, 110, 200)),
                              ("menu_credits", "CREDITS", (200, 150, 40))):
        T(f"{name}.png", menu_board(word, color, False))
        T(f"{name}_over.png", menu_board(word, color, True))
    T("pausemenu.png", pause_atlas())
    for i, name in enumerate(LEVEL_NAMES, start=1):
        T(f"level_text_{i:02d}.png", level_title(i, name))
