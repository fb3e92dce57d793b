#!/usr/bin/python3
"""Draw the game's own whole-body figures: the five animals the emoji set has
only as faces (or not at all) and the zoo's visitors.

Each figure is a 128x128 RGBA PNG standing on its feet near the bottom of the
box (feet at 122 of 128), in the flat sticker style of the emoji around it: flat
shapes with a darker rim, a light belly or face. Animals face LEFT, like every
animal sprite (the game mirrors them to walk right). Every figure comes as two
strides, <name>.png and <name>-b.png, whose legs (and arms) swing the other way;
the walking look shows them in turn.

Outputs: assets/animals/*.png, assets/people/*.png, and a contact sheet in
tools/assets/out/figures_sheet.png.
"""
import os

from PIL import Image

from drawkit import Canvas, shade, mix
from pngsmall import save_small

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SHEET = os.path.join(HERE, "out", "figures_sheet.png")
S = 128
FEET = 122
RIM = 2.2


def rim(c):
    return shade(c, 0.62)


class Fig:
    """A 128-unit canvas with outlined flat shapes."""

    def __init__(self):
        self.c = Canvas(S, S, opaque=False, seed=5)

    def ell(self, x0, y0, x1, y1, fill, outline=True):
        if outline:
            self.c.ellipse(x0 - RIM, y0 - RIM, x1 + RIM, y1 + RIM, rim(fill))
        self.c.ellipse(x0, y0, x1, y1, fill)

    def circ(self, cx, cy, r, fill, outline=True):
        self.ell(cx - r, cy - r, cx + r, cy + r, fill, outline)

    def limb(self, x0, y0, x1, y1, w, fill, outline=True):
        if outline:
            self.c.line([(x0, y0), (x1, y1)], rim(fill), w + 2 * RIM)
        self.c.line([(x0, y0), (x1, y1)], fill, w)

    def poly(self, pts, fill, outline=True):
        if outline:
            cx = sum(p[0] for p in pts) / len(pts)
            cy = sum(p[1] for p in pts) / len(pts)
            grow = []
            for x, y in pts:
                dx, dy = x - cx, y - cy
                d = max(1e-6, (dx * dx + dy * dy) ** 0.5)
                grow.append((x + dx / d * RIM, y + dy / d * RIM))
            self.c.poly(grow, rim(fill))
        self.c.poly(pts, fill)

    def eye(self, x, y, r=2.6):
        self.c.circle(x, y, r, (40, 30, 28))
        self.c.circle(x - r * 0.35, y - r * 0.35, r * 0.35, (255, 255, 255))

    def done(self):
        return self.c.finish()


# ---------------------------------------------------------------------------
# Four-legged animals, facing left

def legs(f, stride, hips, length, w, near, far, paw=None):
    """Four legs from the hip points [(front x, y), (hind x, y)]; stride +1 or -1
    swings the near legs one way and the far legs the other."""
    swing = 6
    for (hx, hy), side in ((hips[0], 1), (hips[1], -1)):
        # far leg first, a little behind and darker
        fx = hx + 5 - swing * stride * side
        f.limb(hx + 5, hy, fx, FEET - 1, w, far)
        if paw:
            f.ell(fx - w / 2 - 1, FEET - 5, fx + w / 2 + 1, FEET + 1, shade(paw, 0.85))
    for (hx, hy), side in ((hips[0], 1), (hips[1], -1)):
        nx = hx + swing * stride * side
        f.limb(hx, hy, nx, FEET - 1, w, near)
        if paw:
            f.ell(nx - w / 2 - 1, FEET - 5, nx + w / 2 + 1, FEET + 1, paw)


def lion(stride):
    f = Fig()
    fur, mane, belly = (238, 178, 72), (196, 104, 40), (250, 214, 140)
    # tail with a dark tuft
    f.limb(100, 78, 116, 62 + 4 * stride, 4, fur)
    f.circ(117, 60 + 4 * stride, 6, mane)
    legs(f, stride, [(44, 86), (92, 86)], 0, 11, fur, shade(fur, 0.85), paw=belly)
    f.ell(30, 60, 108, 100, fur)
    f.ell(44, 82, 96, 99, belly, outline=False)
    # mane and face
    f.circ(36, 52, 30, mane)
    for a in range(0, 360, 40):
        import math
        f.c.circle(36 + 28 * math.cos(math.radians(a)), 52 + 28 * math.sin(math.radians(a)), 8, mane)
    f.circ(34, 54, 20, fur)
    f.circ(22, 36, 6, fur)
    f.circ(48, 36, 6, fur)
    f.ell(20, 56, 42, 72, belly)
    f.ell(25, 56, 35, 62, (110, 62, 40), outline=False)
    f.eye(26, 48)
    f.eye(42, 48)
    f.c.line([(30, 64), (30, 68)], (110, 62, 40), 1.6)
    return f.done(), (34, 14)


def panda(stride):
    f = Fig()
    white, black = (250, 250, 246), (52, 52, 58)
    legs(f, stride, [(42, 88), (90, 88)], 0, 14, black, shade(black, 0.8))
    f.ell(28, 58, 108, 104, white)
    # black shoulder band
    f.c.poly([(46, 60), (66, 58), (70, 100), (48, 102)], black)
    f.circ(104, 76, 6, black)  # tail
    # head
    f.circ(20, 38, 9, black)
    f.circ(50, 36, 9, black)
    f.circ(34, 54, 22, white)
    f.ell(19, 46, 31, 60, black, outline=False)
    f.ell(37, 46, 49, 60, black, outline=False)
    f.eye(26, 52, 2.2)
    f.eye(42, 52, 2.2)
    f.ell(28, 62, 40, 69, black, outline=False)
    return f.done(), (34, 27)


def bear(stride):
    f = Fig()
    fur, snout = (150, 96, 58), (214, 170, 120)
    legs(f, stride, [(44, 88), (92, 88)], 0, 14, fur, shade(fur, 0.82))
    f.ell(28, 56, 110, 104, fur)
    f.circ(106, 70, 6, fur)
    f.circ(20, 36, 9, fur)
    f.circ(50, 34, 9, fur)
    f.c.circle(20, 36, 4, shade(snout, 0.9))
    f.c.circle(50, 34, 4, shade(snout, 0.9))
    f.circ(34, 54, 22, fur)
    f.ell(18, 56, 40, 74, snout)
    f.ell(24, 56, 33, 63, (52, 34, 28), outline=False)
    f.eye(26, 48)
    f.eye(42, 47)
    return f.done(), (34, 25)


def redpanda(stride):
    f = Fig()
    rust, dark, cream = (210, 96, 46), (86, 44, 34), (252, 240, 224)
    # big ringed tail
    f.ell(88, 56, 124, 80, rust)
    for x in (96, 106, 116):
        f.c.ellipse(x - 3, 57, x + 3, 79, shade(rust, 0.7))
    legs(f, stride, [(46, 90), (88, 90)], 0, 10, dark, shade(dark, 0.8))
    f.ell(34, 66, 100, 100, rust)
    f.ell(44, 88, 92, 100, dark, outline=False)
    # head: rust with a white mask
    f.poly([(16, 40), (20, 24), (30, 36)], rust)
    f.poly([(40, 36), (50, 24), (52, 40)], rust)
    f.circ(34, 54, 20, rust)
    f.ell(16, 52, 38, 70, cream)
    f.c.circle(22, 46, 5, cream)
    f.c.circle(42, 46, 5, cream)
    f.ell(22, 58, 30, 64, (46, 30, 26), outline=False)
    f.eye(24, 49, 2.3)
    f.eye(40, 49, 2.3)
    return f.done(), (34, 24)


def capybara(stride):
    f = Fig()
    fur, dark = (170, 118, 74), (120, 80, 50)
    legs(f, stride, [(44, 96), (90, 96)], 0, 11, dark, shade(dark, 0.82))
    f.ell(30, 62, 110, 108, fur)
    # blunt big head reaching forward
    f.c.rrect(8 - RIM, 52 - RIM, 52 + RIM, 84 + RIM, 16, rim(fur))
    f.c.rrect(8, 52, 52, 84, 16, fur)
    f.circ(44, 52, 5, dark)
    f.ell(8, 66, 22, 80, shade(fur, 0.9), outline=False)
    f.c.ellipse(11, 68, 16, 72, (60, 40, 30))
    f.eye(30, 62, 2.4)
    f.c.line([(12, 80), (22, 80)], (90, 60, 40), 1.4)
    return f.done(), (32, 46)


ANIMALS = [("lion", lion), ("panda", panda), ("bear", bear), ("redpanda", redpanda),
           ("capybara", capybara)]


# ---------------------------------------------------------------------------
# Visitors, seen from the front, walking

SKIN = (252, 214, 176)


def person(shirt, legs_col, hair, height=1.0, dress=False, hair_style="short", hat=None,
           prop=None):
    def draw(stride):
        f = Fig()
        k = height
        top = FEET - 118 * k
        head_r = 15 * (0.85 + 0.15 * k)
        cx = 64
        hy = top + head_r + 2
        hip = FEET - 44 * k
        shoulder = hy + head_r + 4
        # one foot lifted, the arm on the other side swung forward; the next stride swaps
        lift_l, lift_r = (6, 0) if stride > 0 else (0, 6)
        f.limb(cx - 7, hip, cx - 8, FEET - 3 - lift_l, 9 * k + 1, legs_col)
        f.limb(cx + 7, hip, cx + 8, FEET - 3 - lift_r, 9 * k + 1, legs_col)
        for lx, lift in ((cx - 8, lift_l), (cx + 8, lift_r)):
            f.ell(lx - 6, FEET - 6 - lift, lx + 6, FEET + 1 - lift, (70, 60, 64))
        # arms
        arm_l = (cx - 22, hip - 4) if stride < 0 else (cx - 19, hip + 3)
        arm_r = (cx + 22, hip - 4) if stride > 0 else (cx + 19, hip + 3)
        sw = 0
        f.limb(cx - 15, shoulder + 4, arm_l[0], arm_l[1], 7, shirt)
        f.limb(cx + 15, shoulder + 4, arm_r[0], arm_r[1], 7, shirt)
        for hx, hy2 in (arm_l, arm_r):
            f.circ(hx, hy2 + 1, 4, SKIN)
        # body
        if dress:
            f.poly([(cx - 14, shoulder), (cx + 14, shoulder), (cx + 22, hip + 10), (cx - 22, hip + 10)], shirt)
        else:
            f.c.rrect(cx - 16 - RIM, shoulder - RIM, cx + 16 + RIM, hip + 6 + RIM, 8, rim(shirt))
            f.c.rrect(cx - 16, shoulder, cx + 16, hip + 6, 8, shirt)
        if prop == "balloon":
            f.c.line([(arm_r[0], arm_r[1]), (cx + 28, top - 4)], (120, 120, 120), 1.2)
            f.circ(cx + 30, top - 14 + 12, 10, (240, 80, 90))
        # head
        if hair_style == "long":
            f.ell(cx - head_r - 4, hy - head_r * 0.6, cx - head_r * 0.3, hy + head_r + 8, hair)
            f.ell(cx + head_r * 0.3, hy - head_r * 0.6, cx + head_r + 4, hy + head_r + 8, hair)
        f.circ(cx, hy, head_r, SKIN)
        if hair_style in ("short", "long"):
            f.c.pieslice(cx - head_r - 1, hy - head_r - 2, cx + head_r + 1, hy + head_r * 0.6, 180, 360, hair)
        elif hair_style == "bun":
            f.circ(cx, hy - head_r - 3, 7, hair)
            f.c.pieslice(cx - head_r - 1, hy - head_r - 1, cx + head_r + 1, hy + head_r * 0.4, 180, 360, hair)
        elif hair_style == "tails":
            f.circ(cx - head_r - 2, hy - 2, 6, hair)
            f.circ(cx + head_r + 2, hy - 2, 6, hair)
            f.c.pieslice(cx - head_r - 1, hy - head_r - 2, cx + head_r + 1, hy + head_r * 0.5, 180, 360, hair)
        elif hair_style == "bald":
            f.c.pieslice(cx - head_r - 1, hy - head_r * 0.4, cx - head_r * 0.4, hy + head_r * 0.5, 90, 270, hair)
            f.c.pieslice(cx + head_r * 0.4, hy - head_r * 0.4, cx + head_r + 1, hy + head_r * 0.5, 270, 450, hair)
        if hat:
            f.c.ellipse(cx - head_r - 5, hy - head_r * 0.55, cx + head_r + 5, hy - head_r * 0.15, shade(hat, 0.8))
            f.c.pieslice(cx - head_r, hy - head_r - 6, cx + head_r, hy + head_r * 0.2, 180, 360, hat)
        f.eye(cx - 5, hy + 1, 2.0)
        f.eye(cx + 5, hy + 1, 2.0)
        f.c.circle(cx - 9, hy + 6, 2.6, (255, 170, 160))
        f.c.circle(cx + 9, hy + 6, 2.6, (255, 170, 160))
        f.c.pieslice(cx - 4, hy + 3, cx + 4, hy + 9, 0, 180, (190, 80, 70))
        return f.done()
    return draw


PEOPLE = [
    ("man", person((80, 140, 220), (60, 70, 100), (80, 56, 40))),
    ("woman", person((240, 110, 150), (80, 70, 90), (120, 70, 40), dress=True, hair_style="long")),
    ("girl", person((255, 200, 70), (240, 150, 170), (90, 60, 40), height=0.72, dress=True,
                    hair_style="tails")),
    ("boy", person((96, 190, 110), (70, 90, 150), (60, 44, 36), height=0.74)),
    ("grandpa", person((150, 110, 80), (90, 90, 96), (220, 220, 220), hair_style="bald")),
    ("grandma", person((170, 120, 200), (110, 90, 120), (230, 230, 236), dress=True, hair_style="bun")),
    ("keeper", person((120, 150, 80), (110, 96, 70), (60, 44, 36), hat=(200, 170, 110))),
    ("child", person((90, 200, 220), (240, 120, 90), (70, 50, 40), height=0.64, prop="balloon")),
]


def family(stride):
    """Mother, father, daughter and son side by side in one box, for the story's crowds."""
    out = Image.new("RGBA", (S, S), (0, 0, 0, 0))
    parts = dict(PEOPLE)
    for name, dx, scale in (("man", -26, 0.78), ("woman", 26, 0.74), ("boy", -40, 0.74), ("girl", 40, 0.74)):
        fig = parts[name](stride)
        w = round(S * scale)
        fig = fig.convert("RGBa").resize((w, w), Image.LANCZOS).convert("RGBA")
        out.alpha_composite(fig, (round(S / 2 + dx - w / 2), round(FEET - FEET * scale) + (3 if name in ("boy", "girl") else 0)))
    return out


def main():
    made = []
    for folder, items in (("animals", ANIMALS), ("people", PEOPLE + [("family", family)])):
        out = os.path.join(ROOT, "assets", folder)
        os.makedirs(out, exist_ok=True)
        for name, fn in items:
            for stride, suffix in ((1, ""), (-1, "-b")):
                r = fn(stride)
                img, head = r if isinstance(r, tuple) else (r, None)
                save_small(img, os.path.join(out, name + suffix + ".png"))
                made.append((name + suffix, img))
                if head and not suffix:
                    # head top as used by the animal table: from the centre, from the feet
                    print(f"{name:9s} headX {(head[0] - S / 2) / S:+.2f} headY {(head[1] - FEET) / S:+.2f} "
                          f"feet {FEET / S:.2f}")
    cols = 8
    sheet = Image.new("RGBA", (cols * 136, ((len(made) + cols - 1) // cols) * 136), (236, 242, 250, 255))
    for i, (_, img) in enumerate(made):
        sheet.alpha_composite(img, ((i % cols) * 136 + 4, (i // cols) * 136 + 4))
    os.makedirs(os.path.dirname(SHEET), exist_ok=True)
    sheet.convert("RGB").save(SHEET)
    print(f"{len(made)} figures; sheet: {SHEET}")


if __name__ == "__main__":
    main()
