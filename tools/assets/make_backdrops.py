#!/usr/bin/python3
"""Draw the game's backdrops with PIL (flat cartoon, soft gradients):

  assets/bg/home.png              zoo entrance scene (640x960)
  assets/home/gate1..3.png        wooden, stone and grand gate (480x300, transparent)
  assets/home/road1..3.png        dirt path, paved road, avenue (640x520, transparent)
  assets/bg/area01..15.png        one enclosure per area (640x960)
  assets/bg/story1..6.png         story panel backgrounds (640x960)

Contact sheets go to tools/assets/out/. usage: make_backdrops.py [only-prefix]
"""
import math
import os
import random
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drawkit import *  # noqa: E402,F401,F403
import drawkit as k  # noqa: E402
from pngsmall import recompress  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
OUTDIR = os.path.join(HERE, "out")

W, H = 640, 960
MAX_BYTES = 80 * 1024

# Where the game draws things over the home scene (screen coordinates).
GATE_CENTRE = (320, 400)
GATE_SIZE = (480, 300)
ROAD_TOP = 440

# Sign areas on the gates, in gate-picture coordinates (x0, y0, x1, y1): the
# game writes the zoo's name there. Printed at the end for the game code.
GATE_SIGNS = {
    1: (186, 98, 294, 134),
    2: (186, 70, 294, 104),
    3: (130, 84, 350, 132),
}


def save_png(img, path, colours=256):
    """Save as a palette PNG (libimagequant) and fall back to fewer colours
    until the file fits MAX_BYTES; transparent pictures keep their alpha.
    zopflipng then recompresses it without changing a pixel (about an eighth
    smaller)."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    for n in (colours, 192, 128, 96, 64):
        try:
            # libimagequant works on RGBA only (an RGB picture comes out blank)
            q = img.convert("RGBA").quantize(n, method=Image.Quantize.LIBIMAGEQUANT,
                                             dither=Image.Dither.FLOYDSTEINBERG)
        except (ValueError, OSError):
            q = img if img.mode == "RGBA" else img.quantize(n)
        q.save(path, optimize=True)
        if os.path.getsize(path) <= MAX_BYTES:
            break
    return recompress(path)


# ---------------------------------------------------------------------------
# Home: entrance scene, gates and roads
# ---------------------------------------------------------------------------

def draw_home():
    c = Canvas(W, H, seed=11)
    # pale sky so the read-outs in 0..230 stay readable
    c.vgrad(0, 0, W, 340, [(0, (236, 248, 255)), (0.6, (208, 236, 254)), (1, (170, 220, 250))])
    for cx, cy, s in ((96, 70, 0.8), (520, 120, 1.0), (300, 190, 0.6), (620, 36, 0.5)):
        cloud(c, cx, cy, s, colour=(255, 255, 255), under=(226, 238, 250))
    sun(c, 76, 250, 30, colour=(255, 222, 110))
    # distant hills and a soft tree line behind the zoo
    hills(c, 318, 26, (176, 214, 190), phase=0.4)
    hills(c, 346, 20, (150, 204, 150), phase=1.9)
    r = random.Random(4)
    for x in range(-20, W + 40, 34):
        s = r.uniform(0.45, 0.6)
        round_tree(c, x, 392 + r.uniform(-6, 6), s, leaf=(120, 186, 104), dark=(102, 166, 92),
                   light=(148, 204, 120), trunk=(132, 110, 80))
    # grass in front of the zoo
    c.vgrad(0, 380, W, H, [(0, (164, 220, 110)), (0.35, (134, 204, 88)), (1, (100, 178, 70))])
    # zoo wall: a trimmed hedge on both sides of the gate, with a wooden rail
    for x0, x1 in ((-10, 150), (490, W + 10)):
        c.rrect(x0, 446, x1, 548, 18, (70, 150, 64))
        c.rrect(x0, 446, x1, 532, 18, (90, 170, 72))
        for x in range(x0 + 6, x1, 26):
            c.circle(x + 8, 452, 14, (104, 184, 80))
        c.rect(x0, 542, x1, 550, (0, 0, 0, 30))
    # lamp posts, trees and flower bushes along the sides, clear of the
    # gate (x 80..560 above y 550) and of the widest road
    for x in (54, 586):
        c.ellipse(x - 14, 606, x + 14, 614, (0, 0, 0, 40))
        c.rect(x - 3, 520, x + 3, 606, (70, 80, 90))
        c.rrect(x - 9, 600, x + 9, 610, 3, (70, 80, 90))
        c.circle(x, 516, 11, (255, 236, 160))
        c.pieslice(x - 12, 500, x + 12, 524, 180, 360, (70, 80, 90))
        c.rect(x - 13, 510, x + 13, 514, (70, 80, 90))
    bush(c, 78, 690, 1.0, flowers=(255, 120, 150), seed=1)
    bush(c, 566, 700, 1.0, flowers=(255, 210, 80), seed=2)
    round_tree(c, 22, 790, 1.2)
    round_tree(c, 620, 810, 1.25)
    bush(c, 40, 880, 1.1, flowers=(255, 170, 90), seed=3)
    bush(c, 604, 900, 1.1, flowers=(250, 130, 200), seed=4)
    r = random.Random(9)
    for _ in range(90):
        x = r.uniform(0, W)
        y = r.uniform(560, 900)
        if abs(x - 320) < 60 + (y - 440) * 0.4:
            continue
        tuft(c, x, y, r.uniform(0.7, 1.2), (88, 164, 62))
    for _ in range(36):
        x = r.uniform(0, W)
        y = r.uniform(580, 880)
        if abs(x - 320) < 80 + (y - 440) * 0.5:
            continue
        flower(c, x, y, r.uniform(0.7, 1.0), r.choice(((255, 255, 255), (255, 200, 80), (255, 140, 170))))
    return c.finish()


def gate_shadow(c, x0, x1, y):
    c.blur_layer(lambda s: s.ellipse(x0, y - 8, x1, y + 6, (0, 0, 0, 70)), 4)


def picket_wing(c, x0, x1, top, bottom):
    """Low white-tipped picket fence used beside the wooden gate."""
    c.rrect(x0, top + 18, x1, top + 28, 3, WOOD_DARK)
    c.rrect(x0, top + 44, x1, top + 54, 3, WOOD_DARK)
    x = x0 + 4
    while x < x1 - 8:
        c.poly([(x, bottom), (x, top + 10), (x + 7, top), (x + 14, top + 10), (x + 14, bottom)], WOOD_DARK)
        c.poly([(x + 2, bottom - 2), (x + 2, top + 11), (x + 7, top + 4), (x + 12, top + 11),
                (x + 12, bottom - 2)], WOOD)
        c.rect(x + 3, top + 12, x + 6, bottom - 3, WOOD_LIGHT)
        x += 20


def draw_gate1():
    """A small wooden gate: two log posts, a crossbeam and a hanging plank."""
    c = Canvas(480, 300, opaque=False, seed=21)
    gate_shadow(c, 20, 460, 294)
    picket_wing(c, 6, 150, 222, 296)
    picket_wing(c, 330, 474, 222, 296)
    for x in (140, 308):
        c.rrect(x, 84, x + 32, 298, 10, WOOD_DARK)
        c.rrect(x + 3, 86, x + 26, 295, 9, WOOD)
        c.rect(x + 7, 92, x + 12, 290, WOOD_LIGHT)
        for y in (130, 190, 250):
            c.line([(x + 6, y), (x + 22, y + 6)], WOOD_DARK, 2)
        c.ellipse(x - 2, 76, x + 34, 96, WOOD_DARK)
        c.ellipse(x + 2, 78, x + 30, 92, (222, 170, 110))
        c.ellipse(x + 10, 82, x + 22, 88, WOOD_LIGHT)
    # crossbeam (slightly arched)
    c.poly([(118, 72), (240, 58), (362, 72), (362, 94), (240, 80), (118, 94)], WOOD_DARK)
    c.poly([(122, 74), (240, 61), (358, 74), (358, 86), (240, 73), (122, 86)], WOOD)
    c.poly([(122, 74), (240, 61), (358, 74), (358, 78), (240, 65), (122, 78)], WOOD_LIGHT)
    # hanging plank for the zoo's name (GATE_SIGNS[1])
    x0, y0, x1, y1 = GATE_SIGNS[1]
    for rx in (x0 + 14, x1 - 14):
        c.line([(rx, 76), (rx, y0 + 2)], (150, 120, 80), 2.5)
    c.rrect(x0 - 6, y0 - 6, x1 + 6, y1 + 6, 7, WOOD_DARK)
    c.rrect(x0 - 3, y0 - 3, x1 + 3, y1 + 3, 6, (238, 214, 170))
    for nx in (x0 + 2, x1 - 2):
        c.circle(nx, (y0 + y1) / 2, 2.5, WOOD_DARK)
    # leafy vines and flower pots at the posts
    r = random.Random(5)
    for x in (156, 324):
        for i in range(9):
            y = 110 + i * 20
            side = -1 if i % 2 else 1
            c.ellipse(x + side * 10 - 7, y - 5, x + side * 10 + 7, y + 5, LEAF if i % 3 else LEAF_LIGHT)
        flower(c, x + 12, 140, 1.3, (255, 130, 160))
        flower(c, x - 10, 210, 1.3, (255, 210, 80))
    for x in (112, 368):
        c.poly([(x - 18, 268), (x + 18, 268), (x + 13, 296), (x - 13, 296)], (214, 110, 70))
        c.rect(x - 20, 264, x + 20, 272, (190, 92, 58))
        bush(c, x, 266, 0.55, leaf=(96, 180, 76), flowers=(255, 120, 150), seed=x)
    return c.finish()


def stone_block_column(c, x0, y0, x1, y1, seed):
    r = random.Random(seed)
    c.rrect(x0, y0, x1, y1, 4, STONE_DARK)
    rows = int((y1 - y0) // 26)
    rh = (y1 - y0) / rows
    for j in range(rows):
        off = 0 if j % 2 else (x1 - x0) / 2
        xs = [x0, x0 + off, x1] if off else [x0, x1]
        xs = sorted(set(xs))
        for a, b in zip(xs, xs[1:]):
            if b - a < 4:
                continue
            col = shade(STONE_LIGHT, r.choice((0.95, 1.0, 1.04)))
            c.rrect(a + 2, y0 + j * rh + 2, b - 2, y0 + (j + 1) * rh - 2, 4, col)
            c.rect(a + 4, y0 + j * rh + 4, b - 4, y0 + j * rh + 7, shade(col, 1.1))


def draw_gate2():
    """A stone gate: block pillars with caps, a stone arch and a plaque."""
    c = Canvas(480, 300, opaque=False, seed=22)
    gate_shadow(c, 10, 470, 294)
    # low side walls
    for x0, x1 in ((0, 96), (384, 480)):
        stone_block_column(c, x0, 222, x1, 298, seed=x0)
        c.rrect(x0 - 2, 214, x1 + 2, 226, 4, STONE)
    # arch between the pillars: outer and inner half-ellipses
    c.pieslice(120, 40, 360, 200, 180, 360, STONE_DARK)
    c.rect(120, 118, 360, 150, STONE_DARK)
    c.pieslice(126, 46, 354, 194, 180, 360, STONE_LIGHT)
    c.rect(126, 118, 354, 150, STONE_LIGHT)
    for a in range(190, 360, 17):
        ang = math.radians(a)
        c.line([(240 + math.cos(ang) * 84, 120 + math.sin(ang) * 50),
                (240 + math.cos(ang) * 114, 120 + math.sin(ang) * 74)], STONE_DARK, 2)
    # opening (transparent): cut with the inner arch shape
    hole = Image.new("L", c.img.size, 0)
    hd = ImageDraw.Draw(hole)
    s = k.SS
    hd.pieslice((156 * s, 70 * s, 324 * s, 170 * s), 180, 360, fill=255)
    hd.rectangle((156 * s, 120 * s, 324 * s, 300 * s), fill=255)
    a = c.img.getchannel("A")
    a.paste(0, mask=hole)
    c.img.putalpha(a)
    c.d = ImageDraw.Draw(c.img)
    # pillars
    for x in (92, 324):
        stone_block_column(c, x, 96, x + 64, 298, seed=x)
        c.rrect(x - 8, 84, x + 72, 102, 5, STONE_DARK)
        c.rrect(x - 6, 84, x + 70, 98, 5, STONE)
        c.rrect(x + 6, 68, x + 58, 86, 4, STONE)
        c.circle(x + 32, 56, 16, STONE_DARK)
        c.circle(x + 31, 55, 14, STONE_LIGHT)
        c.circle(x + 26, 50, 5, WHITE)
    # keystone plaque (GATE_SIGNS[2])
    x0, y0, x1, y1 = GATE_SIGNS[2]
    c.rrect(x0 - 8, y0 - 8, x1 + 8, y1 + 8, 8, STONE_DARK)
    c.rrect(x0 - 4, y0 - 4, x1 + 4, y1 + 4, 6, (246, 240, 226))
    # ivy climbing the pillars
    r = random.Random(8)
    for x in (96, 150, 328, 382):
        y = 290
        while y > 130 + r.uniform(0, 60):
            c.ellipse(x - 8 + r.uniform(-4, 4), y - 6, x + 8 + r.uniform(-4, 4), y + 6,
                      r.choice((LEAF, LEAF_DARK, LEAF_LIGHT)))
            y -= r.uniform(10, 16)
            x += r.uniform(-4, 4)
    # lanterns
    for x in (124, 356):
        c.rect(x - 2, 104, x + 2, 116, (60, 60, 70))
        c.rrect(x - 9, 116, x + 9, 140, 4, (60, 60, 70))
        c.rrect(x - 6, 119, x + 6, 136, 3, (255, 226, 130))
    return c.finish()


def flag(c, x, top, colour, wave=1):
    c.rect(x - 1.5, top, x + 1.5, top + 56, (110, 110, 120))
    c.circle(x, top, 3.5, (255, 210, 80))
    c.poly([(x + 1, top + 3), (x + 22, top + 6 + wave * 2), (x + 40, top + 4),
            (x + 34, top + 15), (x + 40, top + 26), (x + 22, top + 26 - wave * 2), (x + 1, top + 24)], colour)
    c.poly([(x + 1, top + 14), (x + 22, top + 16), (x + 40, top + 26), (x + 22, top + 26 - wave * 2),
            (x + 1, top + 24)], shade(colour, 0.85))


def draw_gate3():
    """A grand gate: two towers with roofs and flags, a big sign board and a
    striped awning over the entrance."""
    c = Canvas(480, 300, opaque=False, seed=23)
    gate_shadow(c, 0, 480, 294)
    cream, cream_dark = (255, 244, 222), (230, 208, 172)
    # side walls with railings
    for x0, x1 in ((0, 52), (428, 480)):
        c.rect(x0, 230, x1, 298, cream_dark)
        c.rect(x0, 230, x1, 292, cream)
        c.rect(x0, 224, x1, 234, ORANGE_DARK)
        for x in range(x0 + 6, x1, 12):
            c.rect(x, 204, x + 3, 226, (90, 90, 100))
        c.rect(x0, 202, x1, 206, (90, 90, 100))
    # towers
    for x in (40, 352):
        c.rect(x, 92, x + 88, 298, cream_dark)
        c.rect(x + 4, 92, x + 84, 298, cream)
        c.rect(x + 4, 280, x + 84, 298, (220, 196, 160))
        c.rrect(x + 28, 124, x + 60, 168, 15, (120, 190, 235))   # round window
        c.rect(x + 42, 124, x + 46, 168, WHITE)
        c.rect(x + 28, 144, x + 60, 148, WHITE)
        c.rrect(x + 20, 196, x + 68, 204, 3, ORANGE)
        c.rect(x - 4, 84, x + 92, 96, ORANGE_DARK)
        # roof
        c.poly([(x - 10, 88), (x + 44, 22), (x + 98, 88)], (240, 110, 60))
        c.poly([(x + 44, 22), (x + 98, 88), (x + 56, 88)], (214, 86, 48))
        for i in range(1, 4):
            yy = 22 + i * 16
            hw = (yy - 22) / 66 * 54
            c.line([(x + 44 - hw, yy), (x + 44 + hw, yy)], (214, 86, 48), 2)
        flag(c, x + 44, -34 + 34, (236, 64, 72) if x < 200 else (255, 170, 30))
    # sign board across the top (GATE_SIGNS[3]: inner white panel)
    x0, y0, x1, y1 = GATE_SIGNS[3]
    c.rrect(x0 - 22, y0 - 18, x1 + 22, y1 + 18, 16, WOOD_DARK)
    c.rrect(x0 - 17, y0 - 13, x1 + 17, y1 + 13, 13, WOOD)
    c.rrect(x0 - 6, y0 - 5, x1 + 6, y1 + 5, 9, ORANGE)
    c.rrect(x0, y0, x1, y1, 6, (255, 252, 244))
    for sx in (x0 - 12, x1 + 12):
        c.circle(sx, (y0 + y1) / 2, 4, (255, 210, 80))
    # stars on top of the board
    for sx, sy, r in ((240, 52, 12), (196, 60, 8), (284, 60, 8)):
        pts = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            rr = r if i % 2 == 0 else r * 0.45
            pts.append((sx + math.cos(a) * rr, sy + math.sin(a) * rr))
        c.poly(pts, (255, 206, 60))
    # striped awning over the entrance
    c.rect(128, 150, 352, 164, (200, 90, 40))
    n = 8
    for i in range(n):
        xa = 128 + (352 - 128) * i / n
        xb = 128 + (352 - 128) * (i + 1) / n
        col = ORANGE if i % 2 == 0 else WHITE
        c.rect(xa, 156, xb, 176, col)
        c.pieslice(xa, 166, xb, 188, 0, 180, col)
    # posts of the entrance
    for x in (128, 340):
        c.rect(x, 176, x + 12, 298, (200, 90, 40))
        c.rect(x + 2, 176, x + 6, 296, (240, 130, 70))
    # balloons tied to the side railings
    for bx, by, col in ((14, 150, (255, 90, 90)), (34, 128, (90, 170, 240)), (24, 170, (255, 200, 60)),
                        (466, 150, (140, 210, 100)), (446, 128, (255, 200, 60)), (456, 170, (240, 130, 220))):
        tx = 26 if bx < 240 else 454
        c.line([(bx, by + 14), (tx, 204)], (140, 140, 140), 1.2)
        c.ellipse(bx - 11, by - 14, bx + 11, by + 14, col)
        c.ellipse(bx - 6, by - 9, bx - 1, by - 3, shade(col, 1.4))
    return c.finish()


def fade_top(img, rows):
    """Fade a road's far end into the distance instead of a hard edge."""
    a = img.getchannel("A")
    ramp = Image.linear_gradient("L").resize((img.width, rows))
    mask = Image.new("L", img.size, 255)
    mask.paste(ramp, (0, 0))
    from PIL import ImageChops
    img.putalpha(ImageChops.multiply(a, mask))
    return img


def road_geometry(wt, wb, h=520):
    """Half-width at the top and bottom of a road in perspective; returns
    half_width(y) and the y of rows evenly spaced on the ground."""
    yv = -h * wt / (wb - wt)

    def hw(y):
        return wt + (wb - wt) * y / h

    def rows(n):
        a, b = 1 / (0 - yv), 1 / (h - yv)
        return [yv + 1 / (a + (b - a) * i / n) for i in range(n + 1)]
    return hw, rows


def draw_road1():
    """A narrow dirt path winding slightly towards the gate."""
    c = Canvas(640, 520, opaque=False, seed=31)
    hw, rows = road_geometry(30, 150)
    r = random.Random(3)

    def cx(y):
        return 320 + math.sin(y / 520 * math.pi * 1.3) * 22 * (y / 520)

    def edge(side, wob):
        pts = []
        for y in range(0, 521, 8):
            pts.append((cx(y) + side * (hw(y) + wob * math.sin(y * 0.07 + side)), y))
        return pts
    left, right = edge(-1, 3), edge(1, 3)
    c.poly(left + right[::-1], (176, 128, 76))
    left, right = edge(-1, 0), edge(1, 0)
    c.poly([(x + 2, y) for x, y in left] + [(x - 2, y) for x, y in right][::-1], (214, 168, 108))
    # lighter worn centre
    cl = [(cx(y) - hw(y) * 0.45, y) for y in range(0, 521, 8)]
    cr = [(cx(y) + hw(y) * 0.45, y) for y in range(0, 521, 8)]
    c.poly(cl + cr[::-1], (228, 188, 128))
    # pebbles and footprints, scaled by depth
    for _ in range(120):
        y = 520 * r.random() ** 0.7
        s = 0.3 + y / 520
        x = cx(y) + (r.random() * 2 - 1) * hw(y) * 0.85
        w = r.uniform(3, 7) * s
        c.ellipse(x - w, y - w * 0.5, x + w, y + w * 0.5, r.choice(((186, 140, 90), (240, 208, 160), (170, 150, 130))))
    # grass tufts overlapping the edges
    for y in range(10, 520, 18):
        s = 0.4 + y / 520 * 1.1
        for side in (-1, 1):
            x = cx(y) + side * (hw(y) + r.uniform(-4, 3) * s)
            tuft(c, x, y + 6 * s, s, (88, 164, 62))
    return fade_top(c.finish(), 36)


def draw_road2():
    """A paved road of square stones with kerbs."""
    c = Canvas(640, 520, opaque=False, seed=32)
    hw, rows = road_geometry(50, 250)
    kerb = 1.12
    c.poly([(320 - hw(0) * kerb, 0), (320 + hw(0) * kerb, 0), (320 + hw(520) * kerb, 520),
            (320 - hw(520) * kerb, 520)], (150, 146, 140))
    c.poly([(320 - hw(0) * 1.07, 0), (320 + hw(0) * 1.07, 0), (320 + hw(520) * 1.07, 520),
            (320 - hw(520) * 1.07, 520)], (226, 222, 212))
    c.poly([(320 - hw(0), 0), (320 + hw(0), 0), (320 + hw(520), 520), (320 - hw(520), 520)],
           (196, 190, 178))
    ys = rows(16)
    r = random.Random(5)
    cols = 6
    for j in range(len(ys) - 1):
        ya, yb = ys[j], ys[j + 1]
        off = 0.5 if j % 2 else 0
        for i in range(-1, cols + 1):
            ta, tb = (i + off) / cols, (i + 1 + off) / cols
            ta, tb = max(0, ta), min(1, tb)
            if tb <= ta:
                continue
            gap = 0.9 + (yb / 520) * 2.2

            def px(t, y):
                return 320 - hw(y) + 2 * hw(y) * t
            col = r.choice(((214, 208, 196), (206, 200, 188), (220, 214, 202), (200, 192, 180)))
            c.poly([(px(ta, ya) + gap, ya + gap * 0.6), (px(tb, ya) - gap, ya + gap * 0.6),
                    (px(tb, yb) - gap, yb - gap * 0.6), (px(ta, yb) + gap, yb - gap * 0.6)], col)
            c.poly([(px(ta, ya) + gap, ya + gap * 0.6), (px(tb, ya) - gap, ya + gap * 0.6),
                    (px(tb, ya) - gap, ya + (yb - ya) * 0.25), (px(ta, ya) + gap, ya + (yb - ya) * 0.25)],
                   shade(col, 1.08))
    # kerb stones
    for j in range(len(ys) - 1):
        for side in (-1, 1):
            ya, yb = ys[j], ys[j + 1]
            c.line([(320 + side * hw(ya) * 1.035, ya), (320 + side * hw(ya) * 1.105, ya)], (150, 146, 140), 1 + yb / 300)
    # small grass edge
    r = random.Random(7)
    for y in range(14, 520, 22):
        s = 0.4 + y / 520
        for side in (-1, 1):
            tuft(c, 320 + side * (hw(y) * kerb + 3 * s), y, s, (88, 164, 62))
    return fade_top(c.finish(), 36)


def draw_road3():
    """A wide avenue of warm tiles with flower beds on both sides."""
    c = Canvas(640, 520, opaque=False, seed=33)
    hw, rows = road_geometry(64, 250)
    bed = 1.42
    # flower beds outside the kerbs
    for side in (-1, 1):
        c.poly([(320 + side * hw(0) * 1.08, 0), (320 + side * hw(0) * bed, 0),
                (320 + side * hw(520) * bed, 520), (320 + side * hw(520) * 1.08, 520)], (255, 250, 240))
        c.poly([(320 + side * hw(0) * 1.11, 0), (320 + side * hw(0) * (bed - 0.03), 0),
                (320 + side * hw(520) * (bed - 0.03), 520), (320 + side * hw(520) * 1.11, 520)], (96, 72, 50))
    c.poly([(320 - hw(0) * 1.08, 0), (320 + hw(0) * 1.08, 0), (320 + hw(520) * 1.08, 520),
            (320 - hw(520) * 1.08, 520)], (214, 150, 96))
    c.poly([(320 - hw(0), 0), (320 + hw(0), 0), (320 + hw(520), 520), (320 - hw(520), 520)], SAND)
    ys = rows(18)
    cols = 8
    for j in range(len(ys) - 1):
        ya, yb = ys[j], ys[j + 1]
        for i in range(cols):
            ta, tb = i / cols, (i + 1) / cols

            def px(t, y):
                return 320 - hw(y) + 2 * hw(y) * t
            centre = i in (3, 4)
            if centre:
                col = (236, 150, 92) if j % 2 else (246, 178, 110)
            else:
                col = SAND_LIGHT if (i + j) % 2 else (240, 214, 164)
            g = 0.4 + yb / 520
            c.poly([(px(ta, ya) + g, ya + g), (px(tb, ya) - g, ya + g), (px(tb, yb) - g, yb - g),
                    (px(ta, yb) + g, yb - g)], col)
    # flowers in the beds, growing with depth
    r = random.Random(11)
    colours = ((255, 110, 140), (255, 200, 60), (255, 255, 255), (250, 140, 60), (200, 120, 240))
    for j in range(len(ys) - 1):
        y = (ys[j] + ys[j + 1]) / 2
        s = 0.35 + y / 520 * 1.4
        for side in (-1, 1):
            x_in, x_out = 320 + side * hw(y) * 1.14, 320 + side * hw(y) * (bed - 0.06)
            for t in (0.2, 0.5, 0.8):
                x = x_in + (x_out - x_in) * t + r.uniform(-2, 2) * s
                c.circle(x, y, 7 * s, (80, 160, 70))
                c.circle(x - 2 * s, y - 2 * s, 5 * s, (104, 184, 80))
                flower(c, x + r.uniform(-3, 3) * s, y - 3 * s, 0.75 * s, r.choice(colours))
    return fade_top(c.finish(), 36)


# ---------------------------------------------------------------------------
# Area enclosures
# ---------------------------------------------------------------------------

FENCE_TOP, FENCE_BOTTOM = 204, 250     # fence line behind the walking floor
BARRIER_TOP, BARRIER_BOTTOM = 574, 604  # low wall between enclosure and visitors


class Theme:
    def __init__(self, sky=(SKY_PALE, SKY_LIGHT, SKY), ground=(GRASS_LIGHT, GRASS), fence="wood",
                 plaza=(SAND_LIGHT, SAND), barrier="wood", tufts=GRASS_DARK, fence_colour=WOOD):
        self.sky = sky
        self.ground = ground
        self.fence = fence
        self.plaza = plaza
        self.barrier = barrier
        self.tufts = tufts
        self.fence_colour = fence_colour


def area_sky(c, t):
    c.vgrad(0, 0, W, FENCE_BOTTOM, [(0, t.sky[0]), (0.45, t.sky[1]), (1, t.sky[2])])


def area_ground(c, t):
    c.vgrad(0, FENCE_TOP + 20, W, BARRIER_BOTTOM, [(0, t.ground[0]), (1, t.ground[1])])


def area_fence(c, t):
    if t.fence == "wood":
        fence_wood(c, FENCE_TOP, FENCE_BOTTOM, post=t.fence_colour)
    elif t.fence == "bamboo":
        fence_bamboo(c, FENCE_TOP - 6, FENCE_BOTTOM)
    elif t.fence == "stone":
        fence_stone(c, FENCE_TOP + 10, FENCE_BOTTOM, colour=t.fence_colour)
    elif t.fence == "log":
        fence_log(c, FENCE_TOP - 4, FENCE_BOTTOM, colour=t.fence_colour)
    c.rect(0, FENCE_BOTTOM, W, FENCE_BOTTOM + 8, (0, 0, 0, 22))


def area_tufts(c, t, n=40, seed=0, avoid=None, colour=None):
    """Scatter grass tufts on the floor, fewer inside the walking rectangle."""
    r = random.Random(seed)
    for _ in range(n):
        x = r.uniform(10, W - 10)
        y = r.uniform(FENCE_BOTTOM + 14, BARRIER_TOP - 6)
        inside = 150 < x < 500 and 260 < y < 560
        if inside and r.random() < 0.6:
            continue
        if avoid and avoid(x, y):
            continue
        tuft(c, x, y, r.uniform(0.8, 1.3), colour or t.tufts)


def area_front(c, t):
    """Low barrier, a flower strip and the visitors' plaza (crowd and
    buttons stand here; the navigation bar covers 860..960)."""
    # plaza
    c.vgrad(0, BARRIER_BOTTOM, W, H, [(0, t.plaza[0]), (1, t.plaza[1])])
    r = random.Random(2)
    y = BARRIER_BOTTOM + 26
    row = 0
    while y < H:
        hgt = 34 + row * 4
        c.rect(0, y, W, y + 2, shade(t.plaza[1], 0.94) + (120,))
        off = 0 if row % 2 else 40
        for x in range(-80 + off, W + 80, 80):
            c.rect(x, y + 2, x + 2, y + hgt, shade(t.plaza[1], 0.94) + (120,))
            if r.random() < 0.25:
                c.rect(x + 2, y + 2, x + 80, y + hgt, shade(t.plaza[0], 1.05) + (110,))
        y += hgt
        row += 1
    # flower strip right under the barrier
    c.rect(0, BARRIER_BOTTOM, W, BARRIER_BOTTOM + 22, (104, 176, 76))
    c.rect(0, BARRIER_BOTTOM + 18, W, BARRIER_BOTTOM + 24, (0, 0, 0, 30))
    for x in range(6, W, 22):
        c.circle(x, BARRIER_BOTTOM + 8, 10, (118, 192, 86))
        flower(c, x + r.uniform(-4, 4), BARRIER_BOTTOM + 8 + r.uniform(-3, 3), 0.9,
               r.choice(((255, 120, 150), (255, 210, 80), (255, 255, 255), (255, 160, 70))))
    # barrier
    if t.barrier == "wood":
        c.rect(0, BARRIER_TOP + 18, W, BARRIER_BOTTOM, WOOD_DARK)
        for x in range(-6, W + 10, 40):
            c.rrect(x, BARRIER_TOP, x + 14, BARRIER_BOTTOM, 4, WOOD_DARK)
            c.rrect(x + 2, BARRIER_TOP + 2, x + 10, BARRIER_BOTTOM - 2, 3, WOOD)
        c.rrect(-10, BARRIER_TOP + 6, W + 10, BARRIER_TOP + 18, 5, WOOD_DARK)
        c.rrect(-10, BARRIER_TOP + 6, W + 10, BARRIER_TOP + 13, 5, WOOD_LIGHT)
    else:
        fence_stone(c, BARRIER_TOP, BARRIER_BOTTOM, colour=STONE_LIGHT if t.barrier == "stone" else t.barrier)
        c.rrect(-10, BARRIER_TOP - 4, W + 10, BARRIER_TOP + 6, 4, shade(STONE_LIGHT, 1.05))


def far_trees(c, y, colour, n=22, s=(0.45, 0.65), seed=1, kind="round"):
    r = random.Random(seed)
    x = -20
    while x < W + 30:
        sc = r.uniform(*s)
        gy = y + r.uniform(-6, 6)
        if kind == "round":
            round_tree(c, x, gy, sc, leaf=colour, dark=shade(colour, 0.88), light=shade(colour, 1.12),
                       trunk=shade(colour, 0.7))
        elif kind == "pine":
            pine(c, x, gy, sc, leaf=colour, dark=shade(colour, 0.86), trunk=shade(colour, 0.7))
        x += W / n * r.uniform(0.7, 1.3)


def area01():  # hippo: river and mud pool
    t = Theme(ground=((150, 210, 100), (112, 186, 76)))
    c = Canvas(W, H, seed=101)
    area_sky(c, t)
    cloud(c, 330, 104, 0.55)
    cloud(c, 560, 96, 0.5)
    hills(c, 200, 18, (172, 214, 170), phase=0.3, bottom=260)
    far_trees(c, 222, (126, 190, 110), seed=3)
    area_ground(c, t)
    # a river running down the left side, beside the walking floor
    def bank(off):
        return [(30 + off + 8 * math.sin(y / 60), y) for y in range(250, 580, 10)]
    c.poly([(-10, 250)] + bank(14) + [(-10, 580)], (206, 176, 118))
    c.poly([(-10, 250)] + bank(0) + [(-10, 580)], (96, 176, 226))
    c.poly([(-10, 250)] + bank(-26) + [(-10, 580)], (84, 164, 218))
    for x, y in ((2, 300), (8, 380), (0, 460), (6, 530)):
        c.rrect(x, y, x + 16, y + 4, 2, WATER_LIGHT)
    # mud wallow in the middle of the floor
    c.ellipse(170, 392, 470, 510, (150, 110, 72))
    c.ellipse(180, 398, 460, 500, (170, 126, 82))
    c.ellipse(210, 420, 330, 448, (186, 142, 96))
    c.ellipse(360, 452, 430, 470, (186, 142, 96))
    for x, y, rr in ((250, 470, 6), (300, 430, 4), (400, 420, 5), (340, 480, 4)):
        c.circle(x, y, rr, (136, 98, 64))
    # a pool at the right with reeds
    pond(c, 606, 300, 700, 420, rim=(176, 150, 100))
    reeds(c, 622, 300, 1.0)
    reeds(c, 612, 430, 0.8)
    reeds(c, 40, 268, 0.9)
    area_tufts(c, t, 50, seed=1, avoid=lambda x, y: (170 < x < 470 and 392 < y < 510) or x > 596 and y < 430
               or x < 50)
    area_fence(c, t)
    rock(c, 570, 560, 70, 40)
    rock(c, 610, 566, 40, 24)
    area_front(c, t)
    return c.finish()


def area02():  # peacock: garden lawn
    t = Theme(ground=((148, 214, 100), (120, 196, 82)), fence="wood", fence_colour=(240, 236, 226))
    c = Canvas(W, H, seed=102)
    area_sky(c, t)
    cloud(c, 480, 104, 0.55)
    # trimmed hedge and round topiary behind the fence
    c.rrect(-10, 170, W + 10, 240, 20, (84, 160, 70))
    for x in range(0, W + 40, 36):
        c.circle(x, 176, 20, (96, 176, 78))
    for x in (60, 320, 580):
        c.rect(x - 4, 100, x + 4, 180, TRUNK)
        c.circle(x, 110, 30, (84, 160, 70))
        c.circle(x - 6, 104, 24, (104, 184, 84))
    area_ground(c, t)
    # mowed stripes on the lawn
    for i in range(0, 9):
        x0 = -120 + i * 100
        c.poly([(x0, 600), (x0 + 50, 600), (x0 + 50 + 160, 250), (x0 + 160, 250)], (255, 255, 255, 22))
    # flower beds on the sides
    for cx, cy in ((-10, 330), (650, 420)):
        c.ellipse(cx - 60, cy - 26, cx + 60, cy + 26, (150, 100, 64))
        c.ellipse(cx - 54, cy - 22, cx + 54, cy + 20, (120, 80, 52))
        r = random.Random(cx)
        for _ in range(16):
            fx, fy = cx + r.uniform(-46, 46), cy + r.uniform(-16, 12)
            c.circle(fx, fy, 7, (90, 170, 72))
            flower(c, fx, fy - 2, 1.0, r.choice(((255, 110, 150), (255, 200, 60), (180, 120, 240), (255, 255, 255))))
    # small fountain front-left
    c.ellipse(-30, 520, 70, 568, STONE_DARK)
    c.ellipse(-26, 520, 66, 560, STONE_LIGHT)
    c.ellipse(-16, 526, 56, 554, WATER)
    c.rect(14, 480, 26, 540, STONE_LIGHT)
    c.ellipse(-2, 472, 42, 488, STONE_LIGHT)
    for dx in (-16, 0, 16):
        c.line([(20, 472), (20 + dx, 456), (20 + dx * 2, 480)], (200, 236, 255), 3)
    # stepping-stone path across the back
    for i, x in enumerate(range(170, 500, 48)):
        c.ellipse(x, 280 + (i % 2) * 8, x + 34, 296 + (i % 2) * 8, (226, 220, 200))
    area_tufts(c, t, 20, seed=2)
    area_fence(c, t)
    bush(c, 600, 300, 0.8, leaf=(90, 170, 74), flowers=(255, 140, 180), seed=5)
    area_front(c, t)
    return c.finish()


def area03():  # kangaroo: outback red earth
    t = Theme(sky=((250, 244, 232), (246, 224, 196), (238, 196, 160)), ground=((226, 150, 96), (204, 118, 72)),
              fence="wood", fence_colour=(150, 104, 70), tufts=(170, 160, 70), barrier="wood")
    c = Canvas(W, H, seed=103)
    area_sky(c, t)
    sun(c, 540, 70, 34, colour=(255, 210, 100))
    # red monolith and mesas on the horizon
    c.poly([(-10, 240), (20, 214), (120, 206), (150, 240)], (200, 120, 84))
    c.rrect(300, 168, 520, 250, 40, (196, 96, 60))
    c.rrect(300, 168, 520, 214, 40, (214, 112, 70))
    for x in range(330, 500, 34):
        c.line([(x, 180), (x + 10, 240)], (180, 86, 54), 3)
    c.poly([(540, 240), (570, 200), (630, 198), (660, 240)], (206, 130, 92))
    area_ground(c, t)
    r = random.Random(3)
    for _ in range(30):
        x, y = r.uniform(0, W), r.uniform(270, 570)
        w = r.uniform(20, 60)
        c.ellipse(x - w, y - w * 0.14, x + w, y + w * 0.14, (236, 170, 116))
    # spinifex clumps and dry shrubs on the sides
    for x, y, s in ((40, 300, 1.2), (600, 330, 1.0), (80, 520, 1.4), (560, 540, 1.3), (20, 420, 1.0)):
        for dx in range(-20, 21, 6):
            c.line([(x, y), (x + dx * s, y - (26 - abs(dx) * 0.5) * s)], (180, 170, 80), 2.5 * s)
    for x, y in ((600, 420), (120, 280)):
        c.line([(x, y), (x, y - 30)], (120, 80, 50), 4)
        c.line([(x, y - 20), (x - 14, y - 40)], (120, 80, 50), 3)
        c.line([(x, y - 24), (x + 12, y - 44)], (120, 80, 50), 3)
        for bx, by in ((x - 14, y - 44), (x + 12, y - 48), (x, y - 38)):
            c.circle(bx, by, 10, (150, 170, 90))
    rock(c, 620, 470, 50, 30, colour=(200, 130, 96))
    rock(c, 30, 560, 46, 26, colour=(200, 130, 96))
    area_tufts(c, t, 26, seed=3)
    area_fence(c, t)
    area_front(c, t)
    return c.finish()


def area04():  # rhino: savanna
    t = Theme(sky=((240, 248, 255), (206, 232, 250), (170, 214, 240)), ground=((222, 210, 120), (196, 184, 92)),
              fence="log", fence_colour=(160, 112, 70), tufts=(170, 160, 70))
    c = Canvas(W, H, seed=104)
    area_sky(c, t)
    cloud(c, 330, 106, 0.55)
    cloud(c, 540, 100, 0.5)
    hills(c, 212, 14, (176, 196, 150), phase=2.0, bottom=260)
    for x in (70, 260, 470):
        acacia(c, x, 232, 0.45, leaf=(150, 176, 96), trunk=(130, 110, 80))
    area_ground(c, t)
    # dusty patches and a small mud wallow on the right
    r = random.Random(4)
    for _ in range(22):
        x, y = r.uniform(0, W), r.uniform(270, 570)
        w = r.uniform(24, 70)
        c.ellipse(x - w, y - w * 0.16, x + w, y + w * 0.16, (232, 214, 140))
    c.ellipse(600, 330, 730, 390, (140, 110, 70))
    c.ellipse(608, 334, 722, 384, (160, 128, 82))
    c.ellipse(620, 344, 660, 356, (176, 146, 100))
    for x, y, s in ((40, 320, 1.4), (60, 480, 1.2), (600, 500, 1.3), (520, 560, 1.0)):
        for dx in range(-16, 17, 5):
            c.line([(x, y), (x + dx * s, y - (24 - abs(dx) * 0.6) * s)], (186, 170, 80), 2.5 * s)
    area_tufts(c, t, 40, seed=4)
    area_fence(c, t)
    acacia(c, 624, 290, 0.7, leaf=(120, 168, 70))
    rock(c, 30, 560, 64, 34)
    area_front(c, t)
    return c.finish()


def jungle_wall(c, seed, base=250, top=120, colours=((60, 140, 70), (74, 160, 78), (92, 176, 86))):
    """Dense foliage behind the fence: layers of big rounded leaf masses."""
    r = random.Random(seed)
    for li, col in enumerate(colours):
        y = top + li * 30
        for x in range(-30, W + 60, 44):
            rr = r.uniform(28, 44)
            c.circle(x + r.uniform(-10, 10), y + r.uniform(-8, 16), rr, col)
        c.rect(-10, y + 10, W + 10, base, col)


def big_leaf(c, x, y, ang, ln, col, vein=None):
    a = math.radians(ang)
    ex, ey = x + math.cos(a) * ln, y + math.sin(a) * ln
    nx, ny = -math.sin(a) * ln * 0.28, math.cos(a) * ln * 0.28
    mx, my = (x + ex) / 2, (y + ey) / 2
    pts = []
    for i in range(21):
        t = i / 20
        w = math.sin(math.pi * t)
        pts.append((x + (ex - x) * t + nx * w, y + (ey - y) * t + ny * w))
    for i in range(20, -1, -1):
        t = i / 20
        w = math.sin(math.pi * t)
        pts.append((x + (ex - x) * t - nx * w, y + (ey - y) * t - ny * w))
    c.poly(pts, col)
    c.line([(x, y), (mx, my), (ex, ey)], vein or shade(col, 0.75), 2)


def area05():  # tiger: jungle
    t = Theme(sky=((232, 248, 240), (200, 234, 214), (160, 214, 180)), ground=((130, 184, 84), (100, 160, 70)),
              fence="log", fence_colour=(140, 96, 60), tufts=(70, 130, 56))
    c = Canvas(W, H, seed=105)
    area_sky(c, t)
    jungle_wall(c, 5, top=150, colours=((104, 170, 110), (80, 156, 86), (64, 140, 74)))
    # tall trunks with vines at the sides
    for x in (40, 600):
        c.rect(x - 14, 130, x + 14, 260, (112, 84, 56))
        c.rect(x - 14, 130, x - 6, 260, (132, 100, 66))
        c.circle(x, 140, 50, (62, 140, 70))
        c.circle(x + (30 if x < 320 else -30), 160, 40, (80, 160, 80))
    for x in (90, 560):
        pts = [(x + math.sin(i * 0.5) * 8, 150 + i * 8) for i in range(12)]
        c.line(pts, (70, 130, 60), 3)
    area_ground(c, t)
    # a stream in the front-left corner
    c.poly([(-10, 420), (14, 430), (34, 470), (40, 530), (34, 580), (-10, 580)], (96, 170, 210))
    c.poly([(-10, 436), (8, 446), (24, 478), (30, 530), (24, 580), (-10, 580)], (110, 186, 226))
    for y in (470, 510, 550):
        c.rrect(10, y, 60, y + 4, 2, WATER_LIGHT)
    r = random.Random(5)
    for _ in range(26):
        x, y = r.uniform(150, 520), r.uniform(280, 560)
        w = r.uniform(20, 50)
        c.ellipse(x - w, y - w * 0.18, x + w, y + w * 0.18, (146, 196, 96))
    area_tufts(c, t, 40, seed=5, avoid=lambda x, y: x < 130 and y > 410)
    area_fence(c, t)
    # big leaves framing the enclosure
    for x, y, ang, ln, col in ((600, 300, 200, 90, (70, 150, 70)), (630, 340, 230, 80, (90, 170, 80)),
                               (10, 300, -20, 90, (70, 150, 70)), (630, 560, 200, 100, (60, 140, 66)),
                               (600, 570, 250, 80, (84, 164, 76))):
        big_leaf(c, x, y, ang, ln, col)
    rock(c, 624, 560, 60, 40, colour=(150, 150, 140))
    area_front(c, t)
    return c.finish()


def area06():  # red panda: misty bamboo forest hills
    t = Theme(sky=((242, 248, 246), (220, 238, 232), (196, 224, 212)), ground=((160, 204, 110), (124, 180, 84)),
              fence="bamboo")
    c = Canvas(W, H, seed=106)
    area_sky(c, t)
    hills(c, 150, 34, (200, 224, 210), phase=0.8, bottom=260)
    hills(c, 186, 26, (170, 208, 176), phase=2.4, bottom=260)
    hills(c, 222, 16, (140, 190, 140), phase=4.0, bottom=260)
    for x in range(10, W, 60):
        bamboo(c, x, 120 + (x % 120) / 3, 240, w=7, colour=(150, 196, 120), seed=x)
    area_ground(c, t)
    r = random.Random(6)
    for _ in range(20):
        x, y = r.uniform(0, W), r.uniform(270, 570)
        w = r.uniform(20, 50)
        c.ellipse(x - w, y - w * 0.16, x + w, y + w * 0.16, (176, 214, 124))
    # a fallen log and a climbing platform at the sides
    c.rrect(-40, 540, 70, 568, 14, (150, 96, 58))
    c.ellipse(52, 540, 80, 568, (214, 170, 120))
    c.ellipse(59, 547, 73, 561, (180, 130, 84))
    for x in (610, 650):
        c.rect(x - 5, 286, x + 5, 470, WOOD)
    c.rrect(600, 286, 660, 302, 4, WOOD_DARK)
    c.rrect(600, 286, 660, 296, 4, WOOD_LIGHT)
    for x in (20, 620):
        bamboo(c, x, 250, 560, w=14, seed=x + 3)
    area_tufts(c, t, 36, seed=6)
    area_fence(c, t)
    area_front(c, t)
    return c.finish()


def area07():  # crocodile: swamp
    t = Theme(sky=((238, 246, 236), (214, 232, 206), (186, 212, 170)), ground=((150, 170, 90), (120, 140, 70)),
              fence="log", fence_colour=(120, 96, 66), tufts=(90, 120, 50))
    c = Canvas(W, H, seed=107)
    area_sky(c, t)
    # mangrove-like trees in the mist
    for x, s in ((40, 0.8), (200, 0.6), (430, 0.65), (600, 0.85)):
        round_tree(c, x, 246, s, leaf=(120, 160, 100), dark=(104, 146, 90), light=(140, 176, 116), trunk=(110, 96, 70))
        for dx in (-14, 0, 14):
            c.line([(x, 220), (x + dx * s * 2, 248)], (110, 96, 70), 3)
    area_ground(c, t)
    # murky water channels with lily pads
    c.poly([(-10, 254), (80, 252), (112, 260), (70, 274), (-10, 278)], (106, 150, 120))
    c.poly([(-10, 257), (72, 255), (100, 261), (64, 271), (-10, 274)], (120, 168, 134))
    c.poly([(W + 10, 380), (626, 380), (604, 430), (610, 520), (624, 570), (W + 10, 570)], (106, 150, 120))
    c.poly([(W + 10, 392), (630, 392), (612, 434), (618, 512), (630, 558), (W + 10, 558)], (120, 168, 134))
    for x, y in ((40, 300), (100, 296), (560, 450), (600, 510), (530, 500)):
        c.pieslice(x - 14, y - 8, x + 14, y + 8, 30, 330, (110, 180, 80))
    flower(c, 600, 508, 1.1, (255, 160, 200))
    r = random.Random(7)
    for _ in range(26):
        x, y = r.uniform(150, 500), r.uniform(280, 560)
        w = r.uniform(20, 54)
        c.ellipse(x - w, y - w * 0.16, x + w, y + w * 0.16, (136, 156, 82))
    for x, y, s in ((20, 360, 1.0), (180, 300, 0.8), (470, 410, 0.9), (620, 380, 1.0)):
        reeds(c, x, y, s, colour=(100, 140, 60))
    area_tufts(c, t, 30, seed=7)
    area_fence(c, t)
    c.rrect(20, 520, 150, 548, 14, (120, 96, 66))
    c.ellipse(20, 540, 48, 568, (176, 150, 110))
    area_front(c, t)
    return c.finish()


def area08():  # gorilla: rainforest
    t = Theme(sky=((234, 248, 238), (206, 236, 214), (170, 218, 184)), ground=((120, 176, 80), (92, 150, 64)),
              fence="log", fence_colour=(132, 92, 58), tufts=(64, 120, 52))
    c = Canvas(W, H, seed=108)
    area_sky(c, t)
    # big trees with buttress roots and hanging vines
    jungle_wall(c, 18, top=128, base=200, colours=((168, 214, 176), (140, 200, 150)))
    for x in (110, 330, 540):
        c.rect(x - 20, 150, x + 20, 250, (122, 92, 60))
        c.rect(x - 20, 150, x - 8, 250, (142, 108, 72))
    jungle_wall(c, 8, top=150, base=180, colours=((80, 160, 86), (64, 146, 76)))
    for x in (110, 330, 540):
        c.rect(x - 20, 180, x + 20, 250, (122, 92, 60))
        c.rect(x - 20, 180, x - 8, 250, (142, 108, 72))
    for x in range(30, W, 70):
        pts = [(x + math.sin(i * 0.7 + x) * 6, 170 + i * 6) for i in range(10)]
        c.line(pts, (70, 136, 62), 3)
        c.ellipse(pts[-1][0] - 6, pts[-1][1] - 4, pts[-1][0] + 6, pts[-1][1] + 6, (90, 160, 80))
    c.rect(0, 200, W, 250, (70, 146, 76))
    for x in range(0, W + 30, 30):
        c.circle(x, 204, 18, (84, 160, 84))
    area_ground(c, t)
    r = random.Random(8)
    for _ in range(26):
        x, y = r.uniform(150, 500), r.uniform(280, 560)
        w = r.uniform(20, 50)
        c.ellipse(x - w, y - w * 0.16, x + w, y + w * 0.16, (136, 186, 90))
    # ferns and a climbing log frame
    for x, y in ((40, 380), (600, 420), (30, 560), (610, 560)):
        for ang in (200, 230, 260, 290, 320, 340) if x < 320 else (200, 220, 250, 280, 310, 340):
            big_leaf(c, x, y, ang, 50, (70, 150, 70))
    c.line([(606, 560), (626, 290)], (130, 90, 56), 14)
    c.line([(650, 540), (616, 300)], (130, 90, 56), 14)
    c.line([(604, 360), (660, 380)], (150, 104, 64), 10)
    area_tufts(c, t, 30, seed=8)
    area_fence(c, t)
    area_front(c, t)
    return c.finish()


def area09():  # alpaca: highland meadow with mountains
    t = Theme(sky=((232, 244, 255), (196, 226, 252), (160, 206, 244)), ground=((176, 220, 120), (140, 200, 94)),
              fence="stone", fence_colour=STONE_LIGHT)
    c = Canvas(W, H, seed=109)
    area_sky(c, t)
    cloud(c, 560, 40, 0.6)
    mountain(c, 150, 70, 210, 250, (150, 170, 200), shadow=(126, 146, 180), snow=(250, 252, 255), seed=1)
    mountain(c, 430, 40, 260, 250, (140, 162, 196), shadow=(118, 138, 176), snow=(250, 252, 255), seed=2)
    mountain(c, 640, 110, 150, 250, (156, 176, 204), shadow=(132, 152, 186), snow=(250, 252, 255), seed=3)
    hills(c, 214, 14, (150, 200, 120), phase=1.2, bottom=260)
    area_ground(c, t)
    r = random.Random(9)
    for _ in range(60):
        x, y = r.uniform(0, W), r.uniform(270, 570)
        flower(c, x, y, r.uniform(0.6, 0.9), r.choice(((255, 255, 255), (255, 214, 80), (200, 150, 240))))
    for x, y, w, h in ((20, 330, 50, 32), (620, 540, 60, 36), (612, 290, 36, 22)):
        rock(c, x, y, w, h)
    area_tufts(c, t, 36, seed=9)
    area_fence(c, t)
    area_front(c, t)
    return c.finish()


def area10():  # giraffe: acacia savanna
    t = Theme(sky=((255, 246, 226), (250, 222, 170), (240, 196, 130)), ground=((232, 206, 120), (214, 184, 96)),
              fence="log", fence_colour=(150, 104, 64), tufts=(176, 160, 76))
    c = Canvas(W, H, seed=110)
    area_sky(c, t)
    sun(c, 110, 120, 40, colour=(255, 200, 90))
    hills(c, 222, 10, (210, 180, 120), phase=0.5, bottom=260)
    acacia(c, 330, 236, 0.5, leaf=(170, 170, 100), trunk=(150, 120, 80))
    area_ground(c, t)
    r = random.Random(10)
    for _ in range(22):
        x, y = r.uniform(0, W), r.uniform(270, 570)
        w = r.uniform(24, 70)
        c.ellipse(x - w, y - w * 0.15, x + w, y + w * 0.15, (240, 220, 146))
    for x, y, s in ((40, 340, 1.2), (80, 560, 1.4), (600, 560, 1.2)):
        for dx in range(-16, 17, 5):
            c.line([(x, y), (x + dx * s, y - (24 - abs(dx) * 0.6) * s)], (190, 170, 80), 2.5 * s)
    area_tufts(c, t, 36, seed=10)
    area_fence(c, t)
    # tall acacias inside the enclosure at both sides (giraffe browsing height)
    acacia(c, 14, 420, 1.05, leaf=(120, 166, 70))
    acacia(c, 628, 470, 1.15, leaf=(110, 158, 66))
    area_front(c, t)
    return c.finish()


def area11():  # capybara: hot spring pond
    t = Theme(sky=((242, 246, 255), (220, 230, 250), (196, 214, 240)), ground=((170, 210, 120), (140, 190, 96)),
              fence="bamboo")
    c = Canvas(W, H, seed=111)
    area_sky(c, t)
    hills(c, 190, 26, (190, 210, 200), phase=1.0, bottom=260)
    far_trees(c, 238, (140, 186, 130), seed=11, kind="pine")
    # autumn maple accents
    round_tree(c, 560, 236, 0.55, leaf=(240, 140, 80), light=(250, 180, 100))
    round_tree(c, 80, 236, 0.5, leaf=(236, 120, 90), light=(250, 170, 110))
    area_ground(c, t)
    # the hot spring: a rock-rimmed pond at the right edge with steam, clear of the floor
    dx = 150
    c.ellipse(440 + dx, 340, 670 + dx, 516, (150, 146, 140))
    for a in range(0, 360, 20):
        x = 555 + dx + math.cos(math.radians(a)) * 112
        y = 428 + math.sin(math.radians(a)) * 84
        c.ellipse(x - 20, y - 14, x + 20, y + 14, STONE if a % 40 else STONE_LIGHT)
    c.ellipse(458 + dx, 356, 652 + dx, 498, (120, 200, 210))
    c.ellipse(466 + dx, 384, 644 + dx, 498, (108, 188, 204))
    for x, y in ((612, 414), (630, 450)):
        c.rrect(x, y, x + 24, y + 4, 2, (190, 240, 240))

    def steam(sub):
        for x in (618, 650):
            for i in range(6):
                sub.circle(x + math.sin(i * 1.3) * 10, 390 - i * 22, 16 + i * 2, (255, 255, 255, 255))
    layer_blend(c, lambda sub: (steam(sub)), 110)
    # a stone lantern at the left edge and stepping stones along the front
    lx = -44
    c.rect(60 + lx, 470, 100 + lx, 480, STONE_DARK)
    c.rect(70 + lx, 420, 90 + lx, 470, STONE)
    c.rect(56 + lx, 400, 104 + lx, 420, STONE_LIGHT)
    c.rrect(66 + lx, 404, 94 + lx, 416, 3, (255, 226, 140))
    c.poly([(46 + lx, 402), (80 + lx, 380), (114 + lx, 402)], STONE)
    for i, x in enumerate(range(170, 470, 60)):
        c.ellipse(x, 548 - (i % 2) * 4, x + 30, 560 - (i % 2) * 4, (214, 210, 200))
    area_tufts(c, t, 30, seed=11, avoid=lambda x, y: x > 580 and 330 < y < 530)
    area_fence(c, t)
    area_front(c, t)
    return c.finish()


def area12():  # lion: rocky pride land
    t = Theme(sky=((255, 246, 230), (252, 224, 180), (244, 200, 146)), ground=((226, 196, 120), (206, 170, 96)),
              fence="log", fence_colour=(150, 100, 60), tufts=(180, 156, 80), barrier="stone")
    c = Canvas(W, H, seed=112)
    area_sky(c, t)
    hills(c, 220, 12, (214, 176, 120), phase=0.2, bottom=260)
    for x in (120, 470):
        acacia(c, x, 234, 0.4, leaf=(160, 160, 96), trunk=(140, 110, 80))
    area_ground(c, t)
    r = random.Random(12)
    for _ in range(22):
        x, y = r.uniform(0, W), r.uniform(270, 570)
        w = r.uniform(24, 70)
        c.ellipse(x - w, y - w * 0.15, x + w, y + w * 0.15, (236, 210, 140))
    area_tufts(c, t, 36, seed=12)
    area_fence(c, t)
    # the pride rock: a rounded outcrop on the right with a flat ledge
    rc, rd, rl = (196, 154, 112), (160, 122, 88), (222, 188, 146)
    rock(c, 716, 444, 180, 126, colour=rc)
    c.rrect(596, 318, 700, 346, 14, rd)
    c.rrect(600, 312, 700, 336, 12, rl)
    c.rrect(612, 315, 690, 321, 3, shade(rl, 1.15))
    c.poly([(604, 346), (660, 346), (650, 362), (612, 354)], (120, 90, 64, 110))
    rock(c, 680, 574, 220, 120, colour=rc)
    rock(c, 590, 574, 50, 30, colour=rl)
    rock(c, 20, 566, 80, 50, colour=rc)
    rock(c, 80, 572, 40, 24, colour=rl)
    rock(c, 14, 330, 50, 32, colour=rc)
    area_front(c, t)
    return c.finish()


def area13():  # panda: bamboo grove
    t = Theme(sky=((240, 250, 240), (214, 240, 214), (184, 226, 184)), ground=((150, 206, 104), (116, 184, 80)),
              fence="bamboo")
    c = Canvas(W, H, seed=113)
    area_sky(c, t)
    for i, x in enumerate(range(-10, W + 20, 26)):
        bamboo(c, x, 60 + (i * 37) % 70, 250, w=10 if i % 2 else 8,
               colour=(120, 186, 100) if i % 2 else (146, 200, 116), seed=i)
    area_ground(c, t)
    r = random.Random(13)
    for _ in range(60):
        x, y = r.uniform(0, W), r.uniform(270, 570)
        a = r.uniform(0, 360)
        big_leaf(c, x, y, a, r.uniform(10, 16), (110, 170, 80) if r.random() < 0.5 else (134, 190, 92))
    # a wooden climbing frame and bamboo clumps at the sides
    for x in (-10, 30):
        c.rect(x - 6, 290, x + 6, 540, WOOD)
        c.rect(x - 6, 290, x - 2, 540, WOOD_LIGHT)
    c.rrect(-20, 290, 42, 306, 5, WOOD_DARK)
    c.rrect(-20, 290, 42, 300, 5, WOOD_LIGHT)
    c.rrect(-20, 420, 42, 432, 5, WOOD_DARK)
    for x in (606, 622, 636):
        bamboo(c, x, 250 + (x % 40), 570, w=12, seed=x)
    area_tufts(c, t, 30, seed=13)
    area_fence(c, t)
    area_front(c, t)
    return c.finish()


def area14():  # elephant: wide plain with waterhole
    t = Theme(sky=((240, 248, 255), (210, 232, 250), (176, 214, 244)), ground=((214, 196, 130), (194, 172, 108)),
              fence="log", fence_colour=(150, 110, 72), tufts=(160, 150, 80), barrier="stone")
    c = Canvas(W, H, seed=114)
    area_sky(c, t)
    cloud(c, 360, 104, 0.55)
    mountain(c, 470, 140, 150, 240, (170, 180, 200), shadow=(150, 160, 186), snow=(250, 252, 255), seed=5)
    hills(c, 226, 8, (190, 190, 140), phase=0.7, bottom=260)
    acacia(c, 110, 238, 0.35, leaf=(150, 160, 100))
    area_ground(c, t)
    r = random.Random(14)
    for _ in range(22):
        x, y = r.uniform(0, W), r.uniform(270, 570)
        w = r.uniform(24, 70)
        c.ellipse(x - w, y - w * 0.15, x + w, y + w * 0.15, (224, 208, 146))
    # waterhole across the back-right with a muddy rim
    pond(c, 604, 276, 720, 356, rim=(160, 130, 90))
    pond(c, -60, 530, 60, 574, rim=(160, 130, 90))
    reeds(c, 620, 300, 0.8)
    area_tufts(c, t, 36, seed=14, avoid=lambda x, y: (x > 460 and y < 366) or (x < 140 and y > 490))
    area_fence(c, t)
    rock(c, 620, 566, 60, 34)
    area_front(c, t)
    return c.finish()


def area15():  # bear: pine forest with snow
    t = Theme(sky=((240, 248, 255), (220, 236, 250), (196, 220, 242)), ground=((246, 250, 255), (220, 232, 246)),
              fence="log", fence_colour=(130, 90, 60), tufts=(190, 206, 224), barrier="stone",
              plaza=((244, 236, 222), (226, 214, 196)))
    c = Canvas(W, H, seed=115)
    area_sky(c, t)
    mountain(c, 200, 90, 220, 240, (180, 196, 220), shadow=(160, 178, 206), snow=(255, 255, 255), seed=7)
    mountain(c, 520, 110, 200, 240, (170, 188, 214), shadow=(150, 170, 200), snow=(255, 255, 255), seed=8)
    r = random.Random(15)
    x = -10
    while x < W + 20:
        pine(c, x, 246 + r.uniform(-4, 4), r.uniform(0.5, 0.7), leaf=(70, 130, 100), snow=(250, 252, 255))
        x += r.uniform(30, 46)
    area_ground(c, t)
    for _ in range(30):
        x, y = r.uniform(0, W), r.uniform(270, 570)
        w = r.uniform(24, 70)
        c.ellipse(x - w, y - w * 0.12, x + w, y + w * 0.12, (214, 228, 244))
    # frozen pond front-right and snowy pines at the sides
    c.ellipse(596, 470, 760, 560, (200, 220, 240))
    c.ellipse(604, 476, 750, 552, (180, 214, 240))
    c.line([(500, 500), (560, 512)], (236, 246, 255), 3)
    c.line([(540, 528), (600, 520)], (236, 246, 255), 3)
    area_tufts(c, t, 24, seed=15)
    area_fence(c, t)
    pine(c, 10, 420, 1.2, leaf=(60, 124, 94), snow=(255, 255, 255))
    pine(c, 630, 380, 1.0, leaf=(60, 124, 94), snow=(255, 255, 255))
    rock(c, 30, 566, 50, 30, colour=(170, 180, 196))
    c.ellipse(6, 540, 60, 554, WHITE)

    def snowfall(sub):
        rr = random.Random(3)
        for _ in range(80):
            sub.circle(rr.uniform(0, W), rr.uniform(0, 600), rr.uniform(1.5, 3.2), (255, 255, 255, 255))
    layer_blend(c, snowfall, 200)
    area_front(c, t)
    return c.finish()


AREAS = [area01, area02, area03, area04, area05, area06, area07, area08, area09, area10,
         area11, area12, area13, area14, area15]


# ---------------------------------------------------------------------------
# Story panels
# ---------------------------------------------------------------------------

def story1():  # sunny morning at the zoo gate
    c = Canvas(W, H, seed=201)
    c.vgrad(0, 0, W, 560, [(0, (255, 238, 210)), (0.45, (255, 224, 190)), (1, (200, 230, 250))])
    sun(c, 470, 300, 70, colour=(255, 210, 90))
    for cx, cy, s in ((120, 120, 1.0), (520, 150, 0.7), (300, 60, 0.6)):
        cloud(c, cx, cy, s, colour=(255, 250, 244), under=(250, 220, 210))
    hills(c, 470, 40, (170, 214, 150), phase=0.6)
    hills(c, 520, 30, (140, 200, 110), phase=2.2)
    c.vgrad(0, 560, W, H, [(0, (140, 204, 94)), (1, (104, 180, 72))])
    gate = draw_gate3()
    img = c.finish()
    img.paste(gate, (80, 330), gate)
    road = draw_road2()
    # lay the road in front of the gate, squashed so it ends at the gate
    road = road.resize((640, 330), Image.LANCZOS)
    img.paste(road, (0, 630), road)
    c2 = Canvas(W, H, seed=202)
    c2.img = img.resize((W * k.SS, H * k.SS), Image.LANCZOS)
    c2.d = ImageDraw.Draw(c2.img, "RGBA")
    round_tree(c2, 40, 700, 1.3)
    round_tree(c2, 600, 720, 1.4)
    bush(c2, 90, 820, 1.2, flowers=(255, 130, 160), seed=3)
    bush(c2, 560, 880, 1.2, flowers=(255, 210, 80), seed=4)
    return c2.finish()


def story2():  # office with a desk and a window onto the zoo
    c = Canvas(W, H, seed=203)
    c.vgrad(0, 0, W, 640, [(0, (255, 246, 228)), (1, (250, 232, 204))])
    # wallpaper stripes
    for x in range(0, W, 64):
        c.rect(x, 0, x + 30, 640, (255, 255, 255, 60))
    # window with a view
    c.rrect(120, 100, 520, 420, 14, WOOD_DARK)
    c.rrect(134, 114, 506, 406, 8, (186, 226, 250))
    c2 = c
    hills(c2, 330, 20, (150, 210, 120), x0=134, x1=506, bottom=406)
    for x in (180, 300, 440):
        round_tree(c2, x, 360, 0.5)
    cloud(c2, 250, 170, 0.6)
    cloud(c2, 430, 210, 0.45)
    c.rect(316, 114, 324, 406, WOOD_DARK)
    c.rect(134, 256, 506, 264, WOOD_DARK)
    c.rrect(100, 412, 540, 432, 6, WOOD)
    # curtains
    for x0, x1 in ((84, 150), (490, 556)):
        c.rrect(x0, 86, x1, 450, 20, (255, 170, 90))
        for x in range(x0 + 12, x1 - 6, 16):
            c.rect(x, 96, x + 4, 440, (240, 140, 70))
    c.rrect(70, 78, 570, 92, 6, WOOD_DARK)
    # wall clock and a framed paw picture
    c.circle(580, 190, 34, WOOD_DARK)
    c.circle(580, 190, 28, WHITE)
    c.line([(580, 190), (580, 170)], (60, 60, 60), 3)
    c.line([(580, 190), (594, 196)], (60, 60, 60), 3)
    c.rrect(22, 150, 72, 210, 4, WOOD)
    c.rrect(28, 156, 66, 204, 3, (200, 236, 200))
    c.circle(47, 186, 8, (120, 90, 60))
    for dx, dy in ((-9, -10), (0, -14), (9, -10)):
        c.circle(47 + dx, 186 + dy, 4, (120, 90, 60))
    # floor
    c.vgrad(0, 640, W, H, [(0, (214, 160, 110)), (1, (190, 136, 90))])
    for y in range(660, H, 50):
        c.rect(0, y, W, y + 3, (170, 116, 76))
    # desk
    soft_shadow(c, 40, 840, 600, 880, a=60)
    c.rrect(30, 600, 610, 640, 10, WOOD_DARK)
    c.rrect(30, 596, 610, 628, 10, WOOD)
    c.rect(40, 600, 600, 606, WOOD_LIGHT)
    c.rect(60, 640, 600, 860, WOOD_DARK)
    c.rect(64, 640, 596, 852, WOOD)
    for y in (680, 750, 820):
        c.rrect(360, y - 26, 580, y + 26, 6, WOOD_DARK)
        c.rrect(364, y - 22, 576, y + 22, 5, WOOD_LIGHT)
        c.rrect(446, y - 4, 494, y + 4, 3, (240, 200, 120))
    # things on the desk: papers, a mug, a plant, a lamp
    c.rrect(120, 570, 260, 600, 3, WHITE)
    c.rrect(130, 562, 270, 592, 3, (250, 250, 240))
    c.rrect(300, 560, 340, 600, 8, (255, 150, 40))
    c.pieslice(330, 568, 352, 590, 270, 90, (255, 150, 40))
    c.rrect(460, 560, 510, 600, 6, (214, 110, 70))
    for ang in (220, 250, 280, 310, 340):
        big_leaf(c, 485, 562, ang, 44, (90, 170, 80))
    c.line([(560, 600), (560, 500), (520, 470)], (70, 80, 90), 5)
    c.pieslice(490, 450, 550, 500, 180, 360, (255, 200, 70))
    return c.finish()


def crescent(c, cx, cy, r, colour):
    """A crescent moon: a disc with an offset disc cut out, so whatever is
    behind (the glow) shows through the cut."""
    s = k.SS
    mask = Image.new("L", c.img.size, 0)
    md = ImageDraw.Draw(mask)
    md.ellipse(((cx - r) * s, (cy - r) * s, (cx + r) * s, (cy + r) * s), fill=255)
    ox, oy, r2 = cx + r * 0.45, cy - r * 0.26, r * 0.9
    md.ellipse(((ox - r2) * s, (oy - r2) * s, (ox + r2) * s, (oy + r2) * s), fill=0)
    c.img.paste(colour, (0, 0, c.img.width, c.img.height), mask)


def story3():  # night sky
    c = Canvas(W, H, seed=204)
    c.vgrad(0, 0, W, 700, [(0, (30, 40, 90)), (0.6, (52, 70, 140)), (1, (90, 110, 180))])
    r = random.Random(4)
    for _ in range(120):
        x, y = r.uniform(0, W), r.uniform(0, 620)
        rr = r.uniform(0.8, 2.2)
        c.circle(x, y, rr, (255, 255, 230, r.randint(140, 255)))
    for x, y, s in ((120, 140, 9), (520, 260, 7), (330, 80, 6), (80, 420, 6)):
        pts = []
        for i in range(8):
            a = i * math.pi / 4
            rr = s if i % 2 == 0 else s * 0.3
            pts.append((x + math.cos(a) * rr, y + math.sin(a) * rr))
        c.poly(pts, (255, 250, 210))
    # the moon with a soft glow
    c.blur_layer(lambda sub: sub.circle(460, 170, 84, (255, 250, 210, 70)), 18)
    crescent(c, 460, 170, 54, (255, 246, 196))
    hills(c, 640, 40, (40, 70, 90), phase=0.4)
    hills(c, 700, 30, (34, 60, 72), phase=2.0)
    for x in range(-20, W + 30, 50):
        round_tree(c, x, 720 + (x % 3) * 6, 0.7, leaf=(32, 60, 64), dark=(28, 52, 56), light=(40, 70, 74),
                   trunk=(26, 44, 48))
    c.vgrad(0, 720, W, H, [(0, (34, 66, 64)), (1, (24, 48, 50))])
    # lit lamps
    for x in (130, 510):
        c.blur_layer(lambda sub, x=x: sub.circle(x, 760, 30, (255, 230, 140, 110)), 10)
        c.rect(x - 3, 764, x + 3, 880, (20, 30, 36))
        c.circle(x, 760, 10, (255, 236, 160))
    return c.finish()


def story4():  # celebration with bunting
    c = Canvas(W, H, seed=205)
    c.vgrad(0, 0, W, H, [(0, (255, 244, 220)), (0.5, (255, 226, 206)), (1, (255, 206, 190))])
    # sunburst rays
    for i in range(16):
        a0 = i * math.pi / 8
        a1 = a0 + math.pi / 16
        c.poly([(320, 420), (320 + math.cos(a0) * 900, 420 + math.sin(a0) * 900),
                (320 + math.cos(a1) * 900, 420 + math.sin(a1) * 900)], (255, 255, 255, 70))
    c.circle(320, 420, 120, (255, 255, 255, 90))
    bunting(c, -10, 40, 650, 60, sag=70, n=14)
    bunting(c, -10, 150, 650, 120, sag=60, n=12)
    r = random.Random(5)
    cols = ((255, 110, 110), (255, 200, 60), (110, 190, 250), (140, 210, 110), (240, 130, 220), (255, 150, 40))
    for _ in range(110):
        x, y = r.uniform(0, W), r.uniform(180, 940)
        w, h = r.uniform(5, 10), r.uniform(3, 6)
        a = r.uniform(0, math.pi)
        dx, dy = math.cos(a), math.sin(a)
        col = r.choice(cols)
        c.poly([(x - dx * w - dy * h, y - dy * w + dx * h), (x + dx * w - dy * h, y + dy * w + dx * h),
                (x + dx * w + dy * h, y + dy * w - dx * h), (x - dx * w + dy * h, y - dy * w - dx * h)], col)
    # balloons
    for x, y, col in ((70, 320, (255, 100, 100)), (130, 380, (255, 200, 60)), (570, 330, (110, 180, 250)),
                      (510, 400, (150, 210, 110)), (600, 470, (240, 130, 220))):
        c.line([(x, y + 40), (x + 10, y + 120), (x, y + 200)], (160, 140, 130), 1.5)
        c.ellipse(x - 30, y - 38, x + 30, y + 40, col)
        c.poly([(x - 6, y + 46), (x + 6, y + 46), (x, y + 38)], col)
        c.ellipse(x - 18, y - 26, x - 6, y - 10, shade(col, 1.5))
    # fireworks
    for x, y, col in ((200, 240, (255, 170, 60)), (450, 200, (250, 110, 170))):
        for i in range(12):
            a = i * math.pi / 6
            c.line([(x + math.cos(a) * 14, y + math.sin(a) * 14), (x + math.cos(a) * 40, y + math.sin(a) * 40)], col, 4)
            c.circle(x + math.cos(a) * 48, y + math.sin(a) * 48, 3.5, col)
    c.vgrad(0, 800, W, H, [(0, (140, 204, 94)), (1, (104, 180, 72))])
    for x in range(0, W + 20, 28):
        c.circle(x, 804, 16, (150, 212, 100))
    return c.finish()


def story5():  # rainy grey day, zoo closed
    c = Canvas(W, H, seed=206)
    c.vgrad(0, 0, W, 620, [(0, (170, 178, 190)), (1, (204, 210, 216))])
    for cx, cy, s in ((120, 90, 1.4), (400, 60, 1.6), (600, 160, 1.1), (260, 200, 1.0)):
        cloud(c, cx, cy, s, colour=(150, 158, 170), under=(124, 132, 146))
    hills(c, 520, 30, (150, 170, 150), phase=0.5)
    c.vgrad(0, 560, W, H, [(0, (130, 160, 120)), (1, (100, 130, 96))])
    # the closed gate: two pillars and shut bars
    for x in (150, 450):
        c.rect(x, 380, x + 40, 640, (150, 146, 140))
        c.rect(x + 4, 380, x + 36, 636, (176, 172, 166))
        c.rect(x - 6, 370, x + 46, 384, (130, 126, 120))
    for x in range(196, 446, 18):
        c.rect(x, 430, x + 5, 636, (80, 84, 92))
    c.rect(190, 450, 450, 458, (80, 84, 92))
    c.rect(190, 600, 450, 608, (80, 84, 92))
    c.line([(300, 520), (340, 520)], (190, 150, 60), 6)  # chain
    c.rrect(304, 520, 336, 556, 6, (170, 140, 60))        # padlock
    c.circle(320, 534, 4, (90, 70, 30))
    # puddles
    for x, y, w in ((100, 760, 90), (420, 820, 120), (260, 900, 70)):
        c.ellipse(x - w, y - w * 0.2, x + w, y + w * 0.2, (160, 176, 190))
        c.ellipse(x - w * 0.7, y - w * 0.1, x + w * 0.1, y, (190, 204, 216))

    def rain(sub):
        rr = random.Random(6)
        for _ in range(260):
            x, y = rr.uniform(-40, W), rr.uniform(-20, H)
            sub.line([(x, y), (x + 8, y + 26)], (255, 255, 255, 255), 1.6)
    layer_blend(c, rain, 120)
    return c.finish()


def story6():  # soft pastel calendar page
    c = Canvas(W, H, seed=207)
    c.vgrad(0, 0, W, H, [(0, (255, 240, 246)), (0.5, (240, 236, 255)), (1, (226, 244, 250))])
    r = random.Random(7)
    # faint paw prints scattered
    for _ in range(26):
        x, y = r.uniform(0, W), r.uniform(0, H)
        col = r.choice(((255, 214, 228, 150), (214, 220, 255, 150), (206, 240, 226, 150)))
        c.ellipse(x - 10, y - 6, x + 10, y + 10, col)
        for dx, dy in ((-11, -12), (-4, -17), (4, -17), (11, -12)):
            c.circle(x + dx, y + dy, 4, col)
    # a calendar page with seven day squares
    soft_shadow(c, 110, 230, 540, 640, a=40, blur=12)
    c.rrect(100, 170, 540, 620, 26, WHITE)
    c.rrect(100, 170, 540, 270, 26, (255, 150, 120))
    c.rect(100, 240, 540, 270, (255, 150, 120))
    for x in (180, 460):
        c.rrect(x - 8, 146, x + 8, 196, 8, (150, 150, 170))
        c.circle(x, 200, 6, (200, 120, 100))
    cols = ((255, 214, 214), (255, 234, 200), (255, 250, 200), (214, 244, 214), (210, 236, 255),
            (226, 220, 255), (255, 220, 244))
    for i in range(7):
        row, col = divmod(i, 4)
        x = 128 + col * 100 + (50 if row else 0)
        y = 300 + row * 150
        c.rrect(x, y, x + 84, y + 120, 14, cols[i])
        c.rrect(x + 6, y + 6, x + 78, y + 30, 10, (255, 255, 255, 140))
    c.vgrad(0, 820, W, H, [(0, (206, 236, 214)), (1, (180, 222, 196))])
    for x in range(0, W + 20, 32):
        c.circle(x, 822, 18, (216, 242, 222))
    return c.finish()


STORIES = [story1, story2, story3, story4, story5, story6]


def sheet(items, path, cols, cell_w, bg=(120, 120, 120)):
    """Contact sheet of (label, image) at reduced size."""
    rows = (len(items) + cols - 1) // cols
    w0, h0 = items[0][1].size
    cell_h = round(cell_w * h0 / w0)
    out = Image.new("RGB", (cols * (cell_w + 8) + 8, rows * (cell_h + 8) + 8), bg)
    for i, (name, img) in enumerate(items):
        im = img.convert("RGBA").resize((cell_w, cell_h), Image.LANCZOS)
        x = 8 + (i % cols) * (cell_w + 8)
        y = 8 + (i // cols) * (cell_h + 8)
        tile = Image.new("RGBA", im.size, (200, 200, 200, 255))
        tile.alpha_composite(im)
        out.paste(tile.convert("RGB"), (x, y))
        ImageDraw.Draw(out).text((x + 4, y + 4), name, fill=(0, 0, 0))
    out.save(path)


def home_preview(home, gate, road):
    img = home.convert("RGBA").copy()
    img.alpha_composite(road, (0, ROAD_TOP))
    gx = GATE_CENTRE[0] - GATE_SIZE[0] // 2
    gy = GATE_CENTRE[1] - GATE_SIZE[1] // 2
    img.alpha_composite(gate, (gx, gy))
    return img


def draw_between():
    """What shows in the gap between two pages while they glide: a tall
    clipped hedge with a wooden post every 80 units, sky above, path below.
    Any 80-unit slice of it reads as the hedge that parts two enclosures."""
    c = Canvas(W, H, seed=21)
    c.vgrad(0, 0, W, 260, [(0, SKY_PALE), (0.5, SKY_LIGHT), (1, SKY)])
    c.vgrad(0, 250, W, H, [(0, GRASS_LIGHT), (1, GRASS)])
    c.vgrad(0, 604, W, H, [(0, SAND_LIGHT), (1, SAND)])
    r = random.Random(5)
    # the hedge
    c.rect(0, 170, W, 620, LEAF_DARK)
    for y in range(170, 620, 18):
        for x in range(-10, W + 20, 22):
            cx, cy = x + r.uniform(-4, 4), y + r.uniform(-3, 3)
            c.circle(cx, cy, r.uniform(12, 16), mix(LEAF, LEAF_LIGHT, r.random() * 0.6))
            if r.random() < 0.3:
                c.circle(cx - 3, cy - 4, 5, LEAF_LIGHT)
    for x in range(-10, W + 20, 22):
        c.circle(x, 170, 14, LEAF_LIGHT)
    c.rect(0, 612, W, 624, (0, 0, 0, 40))
    # posts in front of the hedge, one per 80 units
    for x in range(40, W, 80):
        c.rrect(x - 10, 200, x + 10, 640, 5, WOOD_DARK)
        c.rrect(x - 7, 204, x + 7, 636, 4, WOOD)
        c.rect(x - 7, 204, x - 2, 636, WOOD_LIGHT)
        c.circle(x, 200, 12, WOOD_DARK)
        c.circle(x, 200, 9, WOOD_LIGHT)
    return c.finish()


def main():
    only = sys.argv[1] if len(sys.argv) > 1 else ""
    os.makedirs(OUTDIR, exist_ok=True)
    report = []

    def out(img, rel):
        size = save_png(img, os.path.join(ASSETS, rel))
        report.append((rel, size))
        return img

    if "home".startswith(only) or only == "":
        home = out(draw_home(), "bg/home.png")
        gates = [out(f(), f"home/gate{i}.png") for i, f in enumerate((draw_gate1, draw_gate2, draw_gate3), 1)]
        roads = [out(f(), f"home/road{i}.png") for i, f in enumerate((draw_road1, draw_road2, draw_road3), 1)]
        previews = [(f"gate{i + 1}+road{i + 1}", home_preview(home, gates[i], roads[i])) for i in range(3)]
        sheet([("home", home)] + previews, os.path.join(OUTDIR, "home_sheet.png"), 4, 320)
        sheet([(f"gate{i + 1}", g) for i, g in enumerate(gates)] + [(f"road{i + 1}", r) for i, r in enumerate(roads)],
              os.path.join(OUTDIR, "home_parts_sheet.png"), 3, 480)
    if "between".startswith(only) or only == "":
        out(draw_between(), "bg/between.png")
    if "area".startswith(only[:4]) or only == "":
        imgs = []
        for i, f in enumerate(AREAS, 1):
            if only.startswith("area") and len(only) > 4 and only != f"area{i:02d}":
                continue
            imgs.append((f"area{i:02d}", out(f(), f"bg/area{i:02d}.png")))
        if imgs:
            sheet(imgs, os.path.join(OUTDIR, "area_sheet.png"), 5, 256)
    if "story".startswith(only[:5]) or only == "":
        imgs = [(f"story{i}", out(f(), f"bg/story{i}.png")) for i, f in enumerate(STORIES, 1)]
        sheet(imgs, os.path.join(OUTDIR, "story_sheet.png"), 6, 256)

    for rel, size in report:
        print(f"{size // 1024:4d} KB  assets/{rel}")
    gx = GATE_CENTRE[0] - GATE_SIZE[0] // 2
    gy = GATE_CENTRE[1] - GATE_SIZE[1] // 2
    for i, (x0, y0, x1, y1) in GATE_SIGNS.items():
        print(f"gate{i} sign area: picture ({x0},{y0})-({x1},{y1}), "
              f"on screen ({x0 + gx},{y0 + gy})-({x1 + gx},{y1 + gy})")


if __name__ == "__main__":
    main()
