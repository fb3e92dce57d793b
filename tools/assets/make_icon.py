#!/usr/bin/python3
"""Draw the app icon: a lion face on a round green badge with a small wooden
gate. The same list of shapes is rendered with PIL (assets/icon/icon-512.png,
-256, -128, -64, -48, -32, -24, -16: the sizes desktops look for in the icon
theme) and written out as a hand-readable SVG (assets/icon/icon.svg).
"""
import math
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import drawkit as k  # noqa: E402
from pngsmall import save_small  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "assets", "icon")
SIZE = 512
SS = 4
SIZES = (512, 256, 128, 64, 48, 32, 24, 16)


def hexc(c):
    return "#%02x%02x%02x" % tuple(c[:3])


class Shapes:
    """Records shapes once and plays them to PIL and to SVG."""

    def __init__(self):
        self.items = []

    def circle(self, cx, cy, r, fill):
        self.items.append(("ellipse", (cx - r, cy - r, cx + r, cy + r), fill))

    def ellipse(self, x0, y0, x1, y1, fill):
        self.items.append(("ellipse", (x0, y0, x1, y1), fill))

    def poly(self, pts, fill):
        self.items.append(("poly", pts, fill))

    def rrect(self, x0, y0, x1, y1, r, fill):
        self.items.append(("rrect", (x0, y0, x1, y1, r), fill))

    def line(self, pts, colour, width):
        self.items.append(("line", (pts, width), colour))

    def segment(self, cx, cy, r, a0, a1, fill):
        """The part of a circle below the chord from angle a0 to a1 (degrees,
        clockwise from +x, a0 < a1 < a0 + 180)."""
        self.items.append(("segment", (cx, cy, r, a0, a1), fill))

    # -- playback ------------------------------------------------------------
    def png(self, size):
        img = Image.new("RGBA", (SIZE * SS, SIZE * SS), (0, 0, 0, 0))
        for kind, g, fill in self.items:
            layer = img if len(fill) == 3 else Image.new("RGBA", img.size, (0, 0, 0, 0))
            d = ImageDraw.Draw(layer)
            col = tuple(fill[:3]) + (255,)
            if kind == "ellipse":
                d.ellipse([v * SS for v in g], fill=col)
            elif kind == "poly":
                d.polygon([(x * SS, y * SS) for x, y in g], fill=col)
            elif kind == "rrect":
                x0, y0, x1, y1, r = g
                d.rounded_rectangle((x0 * SS, y0 * SS, x1 * SS, y1 * SS), radius=r * SS, fill=col)
            elif kind == "line":
                pts, w = g
                d.line([(x * SS, y * SS) for x, y in pts], fill=col, width=round(w * SS), joint="curve")
                for x, y in (pts[0], pts[-1]):
                    rr = w * SS / 2
                    d.ellipse((x * SS - rr, y * SS - rr, x * SS + rr, y * SS + rr), fill=col)
            elif kind == "segment":
                cx, cy, r, a0, a1 = g
                d.chord(((cx - r) * SS, (cy - r) * SS, (cx + r) * SS, (cy + r) * SS), a0, a1, fill=col)
            if layer is not img:
                a = layer.getchannel("A").point(lambda v: v * fill[3] // 255)
                layer.putalpha(a)
                img.alpha_composite(layer)
        return img.convert("RGBa").resize((size, size), Image.LANCZOS).convert("RGBA")

    def svg(self):
        out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
               % (SIZE, SIZE, SIZE, SIZE),
               "  <title>Seven-Day Zoo</title>"]
        for kind, g, fill in self.items:
            op = "" if len(fill) == 3 else ' fill-opacity="%.2f"' % (fill[3] / 255)
            f = hexc(fill)
            if kind == "ellipse":
                x0, y0, x1, y1 = g
                out.append('  <ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s"%s/>'
                           % ((x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2, f, op))
            elif kind == "poly":
                out.append('  <polygon points="%s" fill="%s"%s/>'
                           % (" ".join("%.1f,%.1f" % p for p in g), f, op))
            elif kind == "rrect":
                x0, y0, x1, y1, r = g
                out.append('  <rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="%s"%s/>'
                           % (x0, y0, x1 - x0, y1 - y0, r, f, op))
            elif kind == "line":
                pts, w = g
                out.append('  <polyline points="%s" fill="none" stroke="%s" stroke-width="%.1f" '
                           'stroke-linecap="round" stroke-linejoin="round"%s/>'
                           % (" ".join("%.1f,%.1f" % p for p in pts), f, w,
                              op.replace("fill-", "stroke-")))
            elif kind == "segment":
                cx, cy, r, a0, a1 = g
                p0 = (cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0)))
                p1 = (cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1)))
                out.append('  <path d="M %.1f %.1f A %.1f %.1f 0 0 1 %.1f %.1f Z" fill="%s"%s/>'
                           % (p0[0], p0[1], r, r, p1[0], p1[1], f, op))
        out.append("</svg>")
        return "\n".join(out) + "\n"


def curve(p0, p1, p2, n=12):
    """Quadratic Bezier as a point list."""
    pts = []
    for i in range(n + 1):
        t = i / n
        a = (1 - t) ** 2
        b = 2 * (1 - t) * t
        c = t * t
        pts.append((a * p0[0] + b * p1[0] + c * p2[0], a * p0[1] + b * p1[1] + c * p2[1]))
    return pts


def draw(s):
    cx = cy = 256
    # badge: dark rim, white ring, green field with a lighter meadow
    s.circle(cx, cy + 6, 244, (0, 0, 0, 50))
    s.circle(cx, cy, 244, (46, 112, 46))
    s.circle(cx, cy, 230, k.WHITE)
    s.circle(cx, cy, 216, (104, 186, 74))
    s.segment(cx, cy, 216, 18, 162, (140, 210, 96))
    s.circle(cx - 60, cy - 120, 60, (124, 200, 88, 120))
    # the lion
    mane, mane_dark = (214, 122, 52), (180, 92, 40)
    for i in range(18):
        a = i / 18 * math.pi * 2
        s.circle(cx + math.cos(a) * 112, 212 + math.sin(a) * 108, 40, mane_dark)
    for i in range(18):
        a = (i + 0.5) / 18 * math.pi * 2
        s.circle(cx + math.cos(a) * 100, 210 + math.sin(a) * 96, 38, mane)
    s.circle(cx, 212, 118, mane)
    face, face_dark = (252, 198, 66), (236, 170, 48)
    for ex in (176, 336):
        s.circle(ex, 140, 30, face_dark)
        s.circle(ex, 140, 17, (222, 128, 64))
    s.ellipse(cx - 94, 122, cx + 94, 314, face)
    s.ellipse(cx - 94, 122, cx + 94, 300, (255, 210, 84))
    # cheeks, eyes, muzzle, nose, mouth
    for ex in (196, 316):
        s.circle(ex, 262, 16, (255, 140, 120, 110))
    for ex in (216, 296):
        s.ellipse(ex - 12, 192, ex + 12, 226, (60, 38, 28))
        s.circle(ex - 4, 202, 5, k.WHITE)
    s.ellipse(cx - 54, 238, cx + 54, 304, (255, 238, 196))
    s.poly([(cx - 22, 240), (cx + 22, 240), (cx + 4, 262), (cx - 4, 262)], (112, 64, 44))
    s.circle(cx, 244, 14, (112, 64, 44))
    s.line([(cx, 258), (cx, 274)], (112, 64, 44), 6)
    s.line(curve((cx - 30, 272), (cx - 14, 290), (cx, 274)), (112, 64, 44), 6)
    s.line(curve((cx + 30, 272), (cx + 14, 290), (cx, 274)), (112, 64, 44), 6)
    for wx, wy in ((-36, 256), (-40, 268)):
        s.circle(cx + wx, wy, 3, (180, 140, 110))
        s.circle(cx - wx, wy, 3, (180, 140, 110))


def draw_gate(s):
    # small wooden gate in front: the lion peeks over it
    wood, dark, light = k.WOOD, k.WOOD_DARK, k.WOOD_LIGHT
    for x in (118, 376):  # picket wings
        for dx in (-30, -10, 10):
            px = x + dx if x < 256 else x - dx - 18
            s.poly([(px, 440), (px, 392), (px + 9, 380), (px + 18, 392), (px + 18, 440)], dark)
            s.poly([(px + 3, 438), (px + 3, 394), (px + 9, 386), (px + 15, 394), (px + 15, 438)], wood)
        s.rrect(x - 44, 400, x + 40, 410, 4, dark)
    for x in (150, 338):
        s.rrect(x, 330, x + 26, 456, 8, dark)
        s.rrect(x + 3, 332, x + 21, 452, 7, wood)
        s.rrect(x + 6, 338, x + 11, 446, 2, light)
    s.poly([(132, 326), (256, 306), (380, 326), (380, 348), (256, 328), (132, 348)], dark)
    s.poly([(136, 328), (256, 309), (376, 328), (376, 340), (256, 321), (136, 340)], wood)


def main():
    os.makedirs(OUT, exist_ok=True)
    s = Shapes()
    draw(s)
    draw_gate(s)
    big = s.png(SIZE)
    for n in SIZES:
        img = big if n == SIZE else big.resize((n, n), Image.LANCZOS)
        path = os.path.join(OUT, f"icon-{n}.png")
        save_small(img, path)
        print(f"{os.path.getsize(path) // 1024:4d} KB  {path}")
    with open(os.path.join(OUT, "icon.svg"), "w", encoding="utf-8") as f:
        f.write(s.svg())
    print(f"{os.path.getsize(os.path.join(OUT, 'icon.svg')) // 1024:4d} KB  {OUT}/icon.svg")
    # preview of all sizes side by side on a light background
    prev = Image.new("RGBA", (sum(SIZES) + 10 * (len(SIZES) + 1), 520), (236, 240, 244, 255))
    x = 10
    for n in SIZES:
        prev.alpha_composite(Image.open(os.path.join(OUT, f"icon-{n}.png")).convert("RGBA"), (x, 4))
        x += n + 10
    os.makedirs(os.path.join(HERE, "out"), exist_ok=True)
    prev.save(os.path.join(HERE, "out", "icon_sheet.png"))


if __name__ == "__main__":
    main()
