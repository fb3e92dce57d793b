"""Small flat-cartoon drawing kit on top of PIL, shared by the backdrop, gate,
road and icon generators.

Everything is drawn on a canvas SS times larger than the picture and reduced
at the end, which gives smooth edges without any anti-aliasing in PIL itself.
All coordinates passed in are in picture (design stage) pixels.
"""
import math
import random

from PIL import Image, ImageDraw, ImageFilter

SS = 3  # supersampling factor

# One palette for the whole game (see shared/art-direction.md).
SKY_PALE = (228, 245, 255)
SKY_LIGHT = (190, 228, 252)
SKY = (132, 200, 244)
SKY_DEEP = (92, 170, 232)
GRASS_LIGHT = (160, 218, 104)
GRASS = (120, 196, 82)
GRASS_DARK = (86, 162, 62)
GRASS_DEEP = (58, 128, 52)
SAND_LIGHT = (248, 226, 178)
SAND = (236, 204, 148)
SAND_DARK = (212, 172, 114)
WOOD_LIGHT = (212, 150, 92)
WOOD = (178, 114, 62)
WOOD_DARK = (124, 74, 38)
WOOD_DEEP = (92, 54, 28)
STONE_LIGHT = (214, 212, 204)
STONE = (178, 176, 170)
STONE_DARK = (134, 132, 128)
ORANGE = (255, 150, 40)
ORANGE_DARK = (222, 108, 24)
RED = (236, 84, 72)
WHITE = (255, 255, 255)
LEAF = (96, 176, 72)
LEAF_DARK = (64, 140, 58)
LEAF_LIGHT = (140, 204, 90)
TRUNK = (140, 90, 52)
WATER = (110, 190, 236)
WATER_LIGHT = (170, 222, 250)
WATER_DARK = (76, 154, 212)


def mix(a, b, t):
    """Blend two colours, t=0 gives a, t=1 gives b."""
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def shade(c, k):
    """Darken (k<1) or lighten (k>1) a colour."""
    if k < 1:
        return tuple(max(0, round(v * k)) for v in c[:3])
    return tuple(min(255, round(v + (255 - v) * (k - 1))) for v in c[:3])


def alpha(c, a):
    return (c[0], c[1], c[2], a)


class Canvas:
    """A supersampled drawing surface. opaque=True gives an RGB picture on
    which translucent colours blend; opaque=False gives a transparent RGBA
    picture (translucent colours are blended through a scratch layer)."""

    def __init__(self, w, h, opaque=True, bg=(255, 255, 255), seed=1):
        self.w, self.h = w, h
        self.opaque = opaque
        size = (w * SS, h * SS)
        if opaque:
            self.img = Image.new("RGB", size, bg[:3])
            self.d = ImageDraw.Draw(self.img, "RGBA")
        else:
            self.img = Image.new("RGBA", size, (0, 0, 0, 0))
            self.d = ImageDraw.Draw(self.img)
        self.rnd = random.Random(seed)

    # -- primitives --------------------------------------------------------
    def _draw(self, fill, fn):
        """Run fn(draw) so that translucent fills blend on RGBA canvases too."""
        if self.opaque or len(fill) == 3 or fill[3] == 255:
            fn(self.d)
            return
        layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        fn(ImageDraw.Draw(layer))
        self.img.alpha_composite(layer)

    @staticmethod
    def _p(pts):
        return [(x * SS, y * SS) for x, y in pts]

    def poly(self, pts, fill):
        self._draw(fill, lambda d: d.polygon(self._p(pts), fill=fill))

    def rect(self, x0, y0, x1, y1, fill):
        self._draw(fill, lambda d: d.rectangle((x0 * SS, y0 * SS, x1 * SS - 1, y1 * SS - 1), fill=fill))

    def rrect(self, x0, y0, x1, y1, r, fill):
        self._draw(fill, lambda d: d.rounded_rectangle((x0 * SS, y0 * SS, x1 * SS, y1 * SS),
                                                       radius=r * SS, fill=fill))

    def ellipse(self, x0, y0, x1, y1, fill):
        self._draw(fill, lambda d: d.ellipse((x0 * SS, y0 * SS, x1 * SS, y1 * SS), fill=fill))

    def circle(self, cx, cy, r, fill):
        self.ellipse(cx - r, cy - r, cx + r, cy + r, fill)

    def pieslice(self, x0, y0, x1, y1, a0, a1, fill):
        self._draw(fill, lambda d: d.pieslice((x0 * SS, y0 * SS, x1 * SS, y1 * SS), a0, a1, fill=fill))

    def line(self, pts, fill, width):
        w = max(1, round(width * SS))
        self._draw(fill, lambda d: d.line(self._p(pts), fill=fill, width=w, joint="curve"))
        # round caps
        r = width / 2
        if len(fill) == 3 or fill[3] == 255:
            for x, y in (pts[0], pts[-1]):
                self.circle(x, y, r, fill)

    def vgrad(self, x0, y0, x1, y1, stops):
        """Vertical gradient through stops [(t, colour), ...], t in 0..1."""
        top, bot = round(y0 * SS), round(y1 * SS)
        n = max(1, bot - top - 1)
        for i in range(top, bot):
            t = (i - top) / n
            for j in range(len(stops) - 1):
                ta, ca = stops[j]
                tb, cb = stops[j + 1]
                if t <= tb or j == len(stops) - 2:
                    u = 0 if tb == ta else min(1, max(0, (t - ta) / (tb - ta)))
                    col = mix(ca, cb, u)
                    break
            self.d.line((x0 * SS, i, x1 * SS, i), fill=col)

    def blur_layer(self, draw_fn, radius):
        """Draw something on its own layer, blur it and lay it on top (soft
        glows, mist, shadows)."""
        layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        sub = Canvas.__new__(Canvas)
        sub.w, sub.h, sub.opaque, sub.img, sub.rnd = self.w, self.h, False, layer, self.rnd
        sub.d = ImageDraw.Draw(layer)
        draw_fn(sub)
        layer = layer.filter(ImageFilter.GaussianBlur(radius * SS))
        if self.opaque:
            self.img.paste(layer, (0, 0), layer)
        else:
            self.img.alpha_composite(layer)

    def finish(self):
        if self.opaque:
            return self.img.resize((self.w, self.h), Image.LANCZOS)
        small = self.img.convert("RGBa").resize((self.w, self.h), Image.LANCZOS)
        return small.convert("RGBA")


# -- scenery ---------------------------------------------------------------

def wave_y(x, base, amp, waves, phase):
    y = base
    for i, (k, a) in enumerate(waves):
        y -= amp * a * math.sin(x / 640 * math.pi * 2 * k + phase * (i + 1))
    return y


def hills(c, base, amp, colour, waves=((1, 0.6), (2.3, 0.3), (4.1, 0.1)), phase=0.0,
          bottom=None, x0=-10, x1=None):
    """A band of rolling hills whose top runs around y=base."""
    x1 = c.w + 10 if x1 is None else x1
    bottom = c.h if bottom is None else bottom
    pts = [(x0, bottom)]
    for x in range(x0, x1 + 1, 8):
        pts.append((x, wave_y(x, base, amp, waves, phase)))
    pts.append((x1, bottom))
    c.poly(pts, colour)


def mountain(c, px, py, half_w, base, colour, shadow=None, snow=None, seed=0):
    """A cartoon mountain: lit left face, shaded right face, optional snow."""
    r = random.Random(seed)
    shadow = shadow or shade(colour, 0.82)
    lx, rx = px - half_w, px + half_w
    c.poly([(lx, base), (px, py), (rx, base)], colour)
    c.poly([(px, py), (rx, base), (px + half_w * 0.12, base)], shadow)
    if snow:
        h = (base - py) * 0.3
        sw = half_w * 0.3
        pts = [(px - sw, py + h)]
        n = 5
        for i in range(1, n):
            x = px - sw + 2 * sw * i / n
            pts.append((x, py + h + (r.random() * 0.5 + 0.2) * h * (0.6 if i % 2 else -0.2)))
        pts += [(px + sw, py + h), (px, py)]
        c.poly(pts, snow)
        c.poly([(px, py), (px + sw, py + h), (px + sw * 0.3, py + h * 0.8)], shade(snow, 0.9))


def cloud(c, cx, cy, s=1.0, colour=(255, 255, 255), under=None, a=255):
    """A fluffy flat cloud about 120*s wide."""
    under = under or mix(colour, (180, 210, 235), 0.35)
    bumps = [(-38, 4, 24), (-12, -10, 30), (20, -6, 26), (44, 6, 20)]

    def body(col, dy):
        fill = alpha(col, a)
        for bx, by, r in bumps:
            c.circle(cx + bx * s, cy + (by + dy) * s, r * s, fill)
        c.rrect(cx - 60 * s, cy + (dy - 2) * s, cx + 64 * s, cy + (dy + 26) * s, 13 * s, fill)

    if a == 255:
        body(under, 5)
        body(colour, 0)
    else:
        def soft(sub):
            for col, dy in ((under, 5), (colour, 0)):
                for bx, by, r in bumps:
                    sub.circle(cx + bx * s, cy + (by + dy) * s, r * s, alpha(col, 255))
                sub.rrect(cx - 60 * s, cy + (dy - 2) * s, cx + 64 * s, cy + (dy + 26) * s,
                          13 * s, alpha(col, 255))
        layer_blend(c, soft, a)


def layer_blend(c, draw_fn, a):
    """Draw opaque shapes on a layer and lay it on the canvas at opacity a."""
    layer = Image.new("RGBA", c.img.size, (0, 0, 0, 0))
    sub = Canvas.__new__(Canvas)
    sub.w, sub.h, sub.opaque, sub.img, sub.rnd = c.w, c.h, False, layer, c.rnd
    sub.d = ImageDraw.Draw(layer)
    draw_fn(sub)
    if a < 255:
        alpha_ch = layer.getchannel("A").point(lambda v: v * a // 255)
        layer.putalpha(alpha_ch)
    if c.opaque:
        c.img.paste(layer, (0, 0), layer)
    else:
        c.img.alpha_composite(layer)


def sun(c, cx, cy, r, colour=(255, 214, 74), glow=True):
    if glow:
        c.circle(cx, cy, r * 1.7, (255, 240, 170, 70))
        c.circle(cx, cy, r * 1.35, (255, 232, 140, 90))
    c.circle(cx, cy, r, colour)
    c.circle(cx - r * 0.25, cy - r * 0.25, r * 0.55, shade(colour, 1.25))


def round_tree(c, x, ground, s=1.0, leaf=LEAF, dark=None, light=None, trunk=TRUNK):
    """A lollipop-ish broadleaf tree standing at (x, ground), ~140*s tall."""
    dark = dark or shade(leaf, 0.8)
    light = light or shade(leaf, 1.2)
    c.rrect(x - 7 * s, ground - 62 * s, x + 7 * s, ground, 4 * s, trunk)
    c.poly([(x, ground - 40 * s), (x + 18 * s, ground - 62 * s), (x + 5 * s, ground - 34 * s)], trunk)
    blobs = [(-30, -82, 30), (28, -84, 30), (0, -112, 36), (-4, -76, 32)]
    for bx, by, r in blobs:
        c.circle(x + bx * s, ground + (by + 6) * s, r * s, dark)
    for bx, by, r in blobs:
        c.circle(x + bx * s, ground + by * s, r * s, leaf)
    c.circle(x - 12 * s, ground - 120 * s, 16 * s, light)
    c.circle(x - 34 * s, ground - 90 * s, 11 * s, light)


def pine(c, x, ground, s=1.0, leaf=(52, 138, 84), dark=None, trunk=TRUNK, snow=None):
    """A layered pine ~150*s tall, optionally with snow on each tier."""
    dark = dark or shade(leaf, 0.78)
    c.rect(x - 6 * s, ground - 26 * s, x + 6 * s, ground, trunk)
    tiers = [(ground - 18 * s, 52, 58), (ground - 60 * s, 42, 52), (ground - 98 * s, 30, 48)]
    for base, hw, h in tiers:
        c.poly([(x - hw * s, base), (x, base - h * s), (x + hw * s, base)], leaf)
        c.poly([(x, base - h * s), (x + hw * s, base), (x + hw * 0.25 * s, base)], dark)
        if snow:
            sh = h * 0.38
            c.poly([(x - hw * s * 0.38, base - (h - sh) * s), (x, base - h * s),
                    (x + hw * s * 0.38, base - (h - sh) * s),
                    (x + hw * s * 0.15, base - (h - sh * 0.8) * s),
                    (x - hw * s * 0.1, base - (h - sh * 1.1) * s)], snow)
            c.poly([(x - hw * s, base), (x - hw * 0.6 * s, base - 5 * s), (x - hw * 0.2 * s, base - 2 * s),
                    (x + hw * 0.3 * s, base - 6 * s), (x + hw * s, base)], snow)


def palm(c, x, ground, s=1.0, lean=1):
    trunk = (170, 120, 70)
    pts = []
    top = None
    for i in range(9):
        t = i / 8
        px = x + lean * 26 * s * t * t
        py = ground - 150 * s * t
        pts.append((px, py))
        top = (px, py)
    for i, (px, py) in enumerate(pts[:-1]):
        w = (9 - i * 0.5) * s
        c.ellipse(px - w, py - 12 * s, px + w, py + 6 * s, trunk if i % 2 else shade(trunk, 0.85))
    tx, ty = top
    for ang, ln in ((-160, 70), (-120, 64), (-60, 64), (-20, 70), (-90, 50), (20, 52), (160, 52)):
        a = math.radians(ang)
        ex, ey = tx + math.cos(a) * ln * s, ty + math.sin(a) * ln * s + 22 * s
        mx, my = tx + math.cos(a) * ln * 0.5 * s, ty + math.sin(a) * ln * 0.5 * s - 8 * s
        nx, ny = -math.sin(a) * 10 * s, math.cos(a) * 10 * s
        c.poly([(tx, ty), (mx + nx, my + ny), (ex, ey), (mx - nx, my - ny)], LEAF)
        c.line([(tx, ty), (mx, my), (ex, ey)], LEAF_DARK, 2 * s)
    c.circle(tx - 5 * s, ty + 4 * s, 6 * s, (120, 80, 40))
    c.circle(tx + 6 * s, ty + 6 * s, 6 * s, (110, 72, 36))


def acacia(c, x, ground, s=1.0, leaf=(122, 170, 70), trunk=(126, 84, 50)):
    """Flat-topped savanna tree, ~170*s tall and ~220*s wide."""
    dark = shade(leaf, 0.8)
    c.poly([(x - 6 * s, ground), (x - 3 * s, ground - 80 * s), (x - 40 * s, ground - 140 * s),
            (x - 32 * s, ground - 144 * s), (x + 2 * s, ground - 96 * s), (x + 40 * s, ground - 148 * s),
            (x + 48 * s, ground - 142 * s), (x + 9 * s, ground - 80 * s), (x + 8 * s, ground)], trunk)
    for cx, w in ((-60, 70), (10, 80), (70, 60)):
        c.ellipse(x + (cx - w) * s, ground - 164 * s, x + (cx + w) * s, ground - 130 * s, dark)
    for cx, w in ((-58, 66), (8, 76), (66, 56)):
        c.ellipse(x + (cx - w) * s, ground - 176 * s, x + (cx + w) * s, ground - 140 * s, leaf)
    c.ellipse(x - 40 * s, ground - 178 * s, x + 30 * s, ground - 160 * s, shade(leaf, 1.15))


def bush(c, x, ground, s=1.0, leaf=LEAF, flowers=None, seed=0):
    dark = shade(leaf, 0.8)
    for bx, by, r in ((-24, -16, 20), (22, -16, 20), (0, -28, 26)):
        c.circle(x + bx * s, ground + (by + 4) * s, r * s, dark)
    for bx, by, r in ((-24, -18, 18), (22, -18, 18), (0, -30, 24)):
        c.circle(x + bx * s, ground + by * s, r * s, leaf)
    c.circle(x - 8 * s, ground - 40 * s, 9 * s, shade(leaf, 1.2))
    c.rect(x - 44 * s, ground - 8 * s, x + 42 * s, ground, dark)
    if flowers:
        r = random.Random(seed)
        for _ in range(7):
            fx = x + (r.random() - 0.5) * 70 * s
            fy = ground - (8 + r.random() * 40) * s
            flower(c, fx, fy, 0.6 * s, flowers)


def flower(c, x, y, s=1.0, petal=(255, 120, 160), centre=(255, 214, 74)):
    for k in range(5):
        a = k / 5 * math.pi * 2
        c.circle(x + math.cos(a) * 4 * s, y + math.sin(a) * 4 * s, 3.6 * s, petal)
    c.circle(x, y, 2.6 * s, centre)


def tuft(c, x, y, s=1.0, colour=GRASS_DARK):
    for dx, h, lean in ((-5, 12, -4), (0, 16, 0), (5, 11, 4)):
        c.poly([(x + (dx - 2.5) * s, y), (x + (dx + lean) * s, y - h * s), (x + (dx + 2.5) * s, y)], colour)


def rock(c, x, y, w, h, colour=STONE, seed=0):
    """A rounded boulder whose bottom centre is (x, y)."""
    dark = shade(colour, 0.78)
    light = shade(colour, 1.18)
    c.ellipse(x - w * 0.55, y - h * 0.25, x + w * 0.55, y + h * 0.12, (0, 0, 0, 40))
    c.rrect(x - w / 2, y - h, x + w / 2, y, min(w, h) * 0.45, dark)
    c.rrect(x - w / 2, y - h, x + w * 0.38, y - h * 0.18, min(w, h) * 0.42, colour)
    c.ellipse(x - w * 0.36, y - h * 0.9, x - w * 0.02, y - h * 0.62, light)


def pond(c, x0, y0, x1, y1, water=WATER, rim=None, light=WATER_LIGHT):
    rim = rim or SAND_DARK
    pad = (y1 - y0) * 0.12
    c.ellipse(x0 - pad, y0 - pad * 0.6, x1 + pad, y1 + pad * 0.8, rim)
    c.ellipse(x0, y0, x1, y1, water)
    c.ellipse(x0 + (x1 - x0) * 0.06, y0 + (y1 - y0) * 0.35, x1 - (x1 - x0) * 0.06, y1,
              shade(water, 0.9))
    w, h = x1 - x0, y1 - y0
    for fx, fy, fw in ((0.22, 0.3, 0.2), (0.55, 0.45, 0.16), (0.35, 0.68, 0.12)):
        c.rrect(x0 + w * fx, y0 + h * fy, x0 + w * (fx + fw), y0 + h * fy + 4, 2, light)


def reeds(c, x, ground, s=1.0, colour=(96, 150, 62)):
    for dx, h, lean in ((-8, 44, -6), (-2, 58, -2), (5, 50, 5), (11, 38, 9)):
        c.line([(x + dx * s, ground), (x + (dx + lean) * s, ground - h * s)], colour, 3 * s)
    for dx, h, lean in ((-2, 58, -2), (5, 50, 5)):
        c.rrect(x + (dx + lean) * s - 4 * s, ground - h * s - 2 * s,
                x + (dx + lean) * s + 4 * s, ground - h * s + 18 * s, 4 * s, (140, 90, 50))


def bamboo(c, x, top, bottom, w=12, colour=(124, 184, 84), seed=0):
    r = random.Random(seed)
    dark = shade(colour, 0.78)
    light = shade(colour, 1.2)
    c.rect(x - w / 2, top, x + w / 2, bottom, colour)
    c.rect(x - w / 2, top, x - w / 6, bottom, light)
    y = bottom - r.uniform(30, 45)
    while y > top + 10:
        c.rrect(x - w / 2 - 1.5, y - 2, x + w / 2 + 1.5, y + 2, 2, dark)
        if r.random() < 0.55:
            side = r.choice((-1, 1))
            for k in range(r.randint(1, 3)):
                lx = x + side * (w / 2 + 4)
                ly = y - 2 - k * 6
                ex = lx + side * r.uniform(26, 38)
                ey = ly + r.uniform(-10, 14)
                mx, my = (lx + ex) / 2, (ly + ey) / 2
                c.poly([(lx, ly), (mx, my - 5), (ex, ey), (mx, my + 4)], (88, 160, 70))
        y -= r.uniform(36, 52)


def fence_wood(c, y_top, y_bottom, post=WOOD, gap=46, x0=-10, x1=None, rails=2):
    """A wooden post-and-rail fence across the picture; posts from y_top to
    y_bottom, rails between them."""
    x1 = c.w + 10 if x1 is None else x1
    h = y_bottom - y_top
    dark, light = shade(post, 0.72), shade(post, 1.18)
    c.rect(x0, y_bottom - 3, x1, y_bottom + 4, (0, 0, 0, 35))
    ys = [y_top + h * 0.22, y_top + h * 0.58][:rails] if rails <= 2 else \
        [y_top + h * (0.15 + 0.6 * i / (rails - 1)) for i in range(rails)]
    for ry in ys:
        c.rrect(x0, ry, x1, ry + h * 0.16, 3, dark)
        c.rrect(x0, ry, x1, ry + h * 0.09, 3, post)
    x = x0 + gap / 2
    while x < x1:
        c.rrect(x - 6, y_top, x + 6, y_bottom, 3, dark)
        c.rrect(x - 6, y_top, x + 3, y_bottom - 2, 3, post)
        c.rect(x - 5, y_top + 3, x - 2, y_bottom - 4, light)
        x += gap


def fence_bamboo(c, y_top, y_bottom, colour=(188, 196, 110), x0=-10, x1=None):
    x1 = c.w + 10 if x1 is None else x1
    dark = shade(colour, 0.75)
    x = x0
    i = 0
    while x < x1:
        top = y_top + (4 if i % 2 else 0)
        c.rrect(x, top, x + 11, y_bottom, 4, dark)
        c.rrect(x + 1, top + 1, x + 8, y_bottom - 1, 3, colour)
        for ny in (top + (y_bottom - top) * 0.35, top + (y_bottom - top) * 0.72):
            c.rect(x, ny, x + 11, ny + 2, dark)
        x += 12
        i += 1
    for ry in (y_top + (y_bottom - y_top) * 0.3, y_top + (y_bottom - y_top) * 0.66):
        c.rrect(x0, ry, x1, ry + 6, 3, (140, 100, 60))


def fence_stone(c, y_top, y_bottom, colour=STONE, x0=-10, x1=None, seed=3):
    """A low dry-stone wall."""
    x1 = c.w + 10 if x1 is None else x1
    r = random.Random(seed)
    c.rect(x0, y_top + 4, x1, y_bottom, shade(colour, 0.7))
    rows = 3
    rh = (y_bottom - y_top) / rows
    for j in range(rows):
        x = x0 - r.uniform(0, 20)
        while x < x1:
            w = r.uniform(24, 40)
            col = mix(colour, shade(colour, r.choice((0.92, 1.08, 1.0))), 1)
            c.rrect(x + 1.5, y_top + j * rh + 1.5, x + w - 1.5, y_top + (j + 1) * rh - 1.5, rh * 0.4, col)
            c.rrect(x + 4, y_top + j * rh + 3, x + w * 0.5, y_top + j * rh + rh * 0.4, rh * 0.2,
                    shade(col, 1.15))
            x += w


def fence_log(c, y_top, y_bottom, colour=(150, 100, 60), x0=-10, x1=None):
    """Round log palisade (rustic)."""
    x1 = c.w + 10 if x1 is None else x1
    dark = shade(colour, 0.72)
    x = x0
    i = 0
    while x < x1:
        top = y_top + (0, 6, 3)[i % 3]
        c.rrect(x, top, x + 16, y_bottom, 8, dark)
        c.rrect(x + 1, top + 1, x + 12, y_bottom - 1, 7, colour)
        c.ellipse(x + 2, top + 1, x + 13, top + 10, shade(colour, 1.3))
        c.ellipse(x + 5, top + 3, x + 10, top + 7, shade(colour, 1.05))
        x += 17
        i += 1
    c.rrect(x0, y_top + (y_bottom - y_top) * 0.45, x1, y_top + (y_bottom - y_top) * 0.45 + 7, 3, dark)


def bunting(c, x0, y0, x1, y1, sag=30, colours=((255, 120, 90), (255, 200, 70), (110, 190, 240),
                                                  (140, 210, 110), (240, 130, 200)), n=12):
    """A string of triangle flags hung from (x0,y0) to (x1,y1)."""
    pts = []
    for i in range(41):
        t = i / 40
        pts.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t + sag * math.sin(math.pi * t)))
    c.line(pts, (120, 90, 70), 2)
    for i in range(n):
        t = (i + 0.5) / n
        t2 = (i + 0.5) / n + 0.6 / n / 2
        t1 = (i + 0.5) / n - 0.6 / n / 2

        def at(t):
            return (x0 + (x1 - x0) * t, y0 + (y1 - y0) * t + sag * math.sin(math.pi * t))
        a, b, m = at(t1), at(t2), at(t)
        col = colours[i % len(colours)]
        c.poly([a, b, (m[0], m[1] + 30)], col)
        c.poly([a, (m[0], m[1]), (m[0], m[1] + 30)], shade(col, 0.9))


def soft_shadow(c, x0, y0, x1, y1, a=50, blur=6):
    c.blur_layer(lambda s: s.ellipse(x0, y0, x1, y1, (0, 0, 0, a)), blur)
