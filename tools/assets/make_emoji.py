#!/usr/bin/python3
"""Render the game's emoji sprites from Noto Color Emoji (Debian's
fonts-noto-color-emoji) into assets/emoji/<name>.png.

Each sprite is a 128x128 palette PNG with alpha: the glyph trimmed to its
visible pixels, scaled to fit (keeping its proportions) and centred on a
transparent square. Only the sprites the game shows are made (a sprite left
over from an earlier list is removed).
Animals face LEFT in every sprite: the game mirrors a sprite with a horizontal
scale of -1 when the animal walks to the right. FACING below records what the
font's own artwork does and whether this tool mirrors it.

Two props have no emoji and are drawn here: a wooden fence and a sign board.
A contact sheet of everything goes to tools/assets/out/emoji_sheet.png.
"""
import os
import subprocess
import sys

from PIL import Image, ImageDraw, ImageFont

from pngsmall import save_small

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "assets", "emoji")
SHEET = os.path.join(HERE, "out", "emoji_sheet.png")
FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
COPYRIGHT = "/usr/share/doc/fonts-noto-color-emoji/copyright"
FONT_SIZE = 109          # the only bitmap strike in the font
SIZE = 128               # sprite size
MARGIN = 2               # transparent border so filtered scaling never bleeds

VS16 = "\ufe0f"          # emoji presentation selector

# name, emoji. Order is the order on the contact sheet.
ANIMALS = [
    ("hippo", "🦛"), ("peacock", "🦚"), ("kangaroo", "🦘"), ("rhino", "🦏"),
    ("tiger", "🐅"), ("redpanda", "🦊"), ("crocodile", "🐊"), ("gorilla", "🦍"),
    ("alpaca", "🦙"), ("giraffe", "🦒"), ("capybara", "🦫"), ("lion", "🦁"),
    ("panda", "🐼"), ("elephant", "🐘"), ("bear", "🐻"),
]

# How each animal's artwork faces in this font (checked by eye on the rendered
# glyphs of noto-emoji 2.042) and whether the sprite is mirrored so that it
# faces left. "front" = a face seen head-on, where facing does not matter.
FACING = {
    #  name        artwork faces             mirror
    "hippo":     ("left",                    False),
    "peacock":   ("left (head turned left)", False),
    "kangaroo":  ("left",                    False),
    "rhino":     ("left",                    False),
    "tiger":     ("left",                    False),
    "redpanda":  ("front (fox face)",        False),
    "crocodile": ("left (head low left, tail up right)", False),
    "gorilla":   ("left",                    False),
    "alpaca":    ("left",                    False),
    "giraffe":   ("left",                    False),
    "capybara":  ("left (three-quarter view)", False),
    "lion":      ("front (face)",            False),
    "panda":     ("front (face)",            False),
    "elephant":  ("left",                    False),
    "bear":      ("front (face)",            False),
}

# Only what the game shows: every sprite is part of a phone's first download.
# The visitors themselves are our own whole figures (make_figures.py).
PEOPLE = [
    ("person", "🧑"), ("family", None), ("keeper", "👷"), ("boss", "🤵"),
    ("scared", "😱"), ("cry", "😭"), ("think", "🤔"), ("boss-sigh", None),
]

DECOR = [
    ("crown", "👑"), ("ribbon", "🎀"), ("sparkles", "✨"), ("heart", "❤" + VS16),
    ("exclaim", "❗"), ("star", "⭐"), ("party", "🎉"), ("confetti", "🎊"),
    ("trophy", "🏆"), ("coin", "🪙"), ("money", "💰"), ("ticket", "🎟" + VS16),
    ("lock", "🔒"), ("tree", "🌳"), ("blossom", "🌸"), ("flower", "🌼"),
    ("sun", "☀" + VS16), ("cloud", "☁" + VS16), ("balloon", "🎈"),
    ("speaker", "🔊"), ("mute", "🔇"), ("question", "❓"), ("video", "🎬"),
    ("tv", "📺"), ("paw", "🐾"), ("house", "🏠"), ("flag", "🚩"),
    ("hourglass", "⌛"), ("ghost", "👻"), ("zombie", "🧟"),
]


def render_glyph(font, text):
    """Draw one emoji in colour and return it trimmed to its visible pixels."""
    canvas = Image.new("RGBA", (FONT_SIZE * 2, FONT_SIZE * 2), (0, 0, 0, 0))
    ImageDraw.Draw(canvas).text((FONT_SIZE // 2, FONT_SIZE // 2), text,
                                font=font, embedded_color=True)
    box = canvas.getchannel("A").point(lambda a: 255 if a > 8 else 0).getbbox()
    if box is None:
        raise SystemExit(f"emoji {text!r} rendered blank")
    return canvas.crop(box)


def fit_square(img, size=SIZE, margin=MARGIN):
    """Scale img to fit size-2*margin keeping proportions and centre it.
    Scaling works on premultiplied alpha so edges keep their colour."""
    inner = size - 2 * margin
    scale = min(inner / img.width, inner / img.height)
    w = max(1, round(img.width * scale))
    h = max(1, round(img.height * scale))
    small = img.convert("RGBa").resize((w, h), Image.LANCZOS).convert("RGBA")
    out = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    out.alpha_composite(small, ((size - w) // 2, (size - h) // 2))
    return out


def colourfulness(img):
    """Mean saturation of the opaque pixels: ~0 means the glyph came out in
    monochrome outline form instead of the colour bitmap."""
    hsv = img.convert("RGB").convert("HSV")
    alpha = img.getchannel("A")
    total = n = 0
    for s, a in zip(hsv.getchannel("S").getdata(), alpha.getdata()):
        if a > 128:
            total += s
            n += 1
    return total / max(1, n)


def compose_family(font):
    """Noto draws 👪 (and the ZWJ family sequences) as black pictograms on a
    grey tile, which clashes with the other round yellow faces, so the family
    sprite is put together from the font's own woman, man, girl and boy."""
    woman, man = render_glyph(font, "👩"), render_glyph(font, "👨")
    girl, boy = render_glyph(font, "👧"), render_glyph(font, "👦")
    w = 300
    img = Image.new("RGBA", (w, 250), (0, 0, 0, 0))

    def put(g, scale, cx, bottom):
        g = g.convert("RGBa").resize((round(g.width * scale), round(g.height * scale)),
                                     Image.LANCZOS).convert("RGBA")
        img.alpha_composite(g, (round(cx - g.width / 2), round(bottom - g.height)))

    put(woman, 1.0, 82, 150)
    put(man, 1.0, 218, 150)
    put(girl, 0.78, 112, 250)
    put(boy, 0.78, 190, 250)
    return img


def compose_boss_sigh(font):
    """The director sighing: the font's 🤵 with its smile painted over by
    closed, worried eyes and a small round mouth breathing out a puff (💨)."""
    boss = render_glyph(font, "🤵")
    k = 4  # draw the new features at 4x for smooth edges
    big = boss.resize((boss.width * k, boss.height * k), Image.LANCZOS)
    d = ImageDraw.Draw(big)
    skin = boss.getpixel((52, 54))[:3] + (255,)
    ink = (92, 60, 40, 255)
    # clear the eyes and the smile
    d.ellipse((28 * k, 37 * k, 76 * k, 79 * k), fill=skin)
    # closed eyes, curved down, and brows raised in the middle
    for cx in (41, 63):
        d.arc(((cx - 7) * k, 40 * k, (cx + 7) * k, 52 * k), 20, 160, fill=ink, width=int(2.6 * k))
    d.line((34 * k, 38 * k, 45 * k, 34 * k), fill=ink, width=int(2.4 * k))
    d.line((70 * k, 38 * k, 59 * k, 34 * k), fill=ink, width=int(2.4 * k))
    # a small round mouth breathing out
    d.ellipse((47 * k, 58 * k, 56 * k, 67 * k), fill=(150, 70, 60, 255))
    boss = big.resize(boss.size, Image.LANCZOS)
    puff = render_glyph(font, "💨")
    puff = puff.convert("RGBa").resize((46, 42), Image.LANCZOS).convert("RGBA")
    # the puff streams out to the left (the way the picture faces), beside the mouth
    out = Image.new("RGBA", (boss.width + 40, boss.height), (0, 0, 0, 0))
    out.alpha_composite(boss, (40, 0))
    out.alpha_composite(puff.transpose(Image.FLIP_LEFT_RIGHT), (0, 44))
    return out


def save_sprite(img, name):
    """128-colour palette PNG with alpha (pngquant, then zopflipng): a quarter
    smaller than Pillow's 256 colours, and side by side at twice the size the
    same picture (each glyph's artwork has few gradients)."""
    save_small(img, os.path.join(OUT, name + ".png"), colours=128)


# --- props drawn by hand (at 4x, then reduced for smooth edges) -------------

WOOD = (176, 112, 62)
WOOD_LIGHT = (208, 146, 88)
WOOD_DARK = (122, 72, 36)
NAIL = (92, 84, 80)


def _plank(d, box, k, pointed=False):
    """A vertical plank with a darker rim and a lighter highlight strip."""
    x0, y0, x1, y1 = box
    if pointed:
        mid = (x0 + x1) / 2
        tip = y0 - (x1 - x0) * 0.55
        d.polygon([(x0, y0), (mid, tip), (x1, y0), (x1, y1), (x0, y1)], fill=WOOD_DARK)
        i = 3 * k
        d.polygon([(x0 + i, y0 + i * 0.4), (mid, tip + i * 1.6), (x1 - i, y0 + i * 0.4),
                   (x1 - i, y1 - i), (x0 + i, y1 - i)], fill=WOOD)
        d.polygon([(x0 + i, y0 + i * 0.4), (mid, tip + i * 1.6), (mid - i * 0.2, y1 - i),
                   (x0 + i, y1 - i)], fill=WOOD_LIGHT)
    else:
        d.rounded_rectangle(box, radius=3 * k, fill=WOOD_DARK)
        i = 3 * k
        d.rounded_rectangle((x0 + i, y0 + i, x1 - i, y1 - i), radius=2 * k, fill=WOOD)
        d.rectangle((x0 + i, y0 + i, x0 + (x1 - x0) * 0.42, y1 - i), fill=WOOD_LIGHT)


def _rail(d, box, k):
    x0, y0, x1, y1 = box
    d.rounded_rectangle(box, radius=3 * k, fill=WOOD_DARK)
    i = 3 * k
    d.rounded_rectangle((x0 + i, y0 + i, x1 - i, y1 - i), radius=2 * k, fill=WOOD)
    d.rectangle((x0 + i, y0 + i, x1 - i, y0 + (y1 - y0) * 0.42), fill=WOOD_LIGHT)


def draw_fence():
    k = 4
    s = SIZE * k
    img = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    # soft ground shadow
    d.ellipse((8 * k, 104 * k, 120 * k, 122 * k), fill=(60, 110, 40, 70))
    rails_y = [(46, 58), (80, 92)]
    xs = [10, 41, 72, 103]
    # pickets behind the rails
    for x in (26, 57, 88):
        _plank(d, (x * k, 36 * k, (x + 14) * k, 112 * k), k, pointed=True)
    for y0, y1 in rails_y:
        _rail(d, (4 * k, y0 * k, 124 * k, y1 * k), k)
    # posts in front
    for x in xs:
        _plank(d, (x * k, 24 * k, (x + 15) * k, 114 * k), k, pointed=True)
        for y0, y1 in rails_y:
            cy = (y0 + y1) / 2 * k
            cx = (x + 7.5) * k
            d.ellipse((cx - 2 * k, cy - 2 * k, cx + 2 * k, cy + 2 * k), fill=NAIL)
    return img.resize((SIZE, SIZE), Image.LANCZOS)


def draw_sign():
    k = 4
    s = SIZE * k
    img = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((34 * k, 110 * k, 94 * k, 124 * k), fill=(60, 110, 40, 70))
    # post
    _plank(d, (56 * k, 60 * k, 72 * k, 118 * k), k)
    # board: two planks with a dark frame
    bx0, by0, bx1, by1 = 8, 14, 120, 82
    d.rounded_rectangle((bx0 * k, by0 * k, bx1 * k, by1 * k), radius=10 * k, fill=WOOD_DARK)
    d.rounded_rectangle(((bx0 + 4) * k, (by0 + 4) * k, (bx1 - 4) * k, (by1 - 4) * k),
                        radius=7 * k, fill=WOOD)
    mid = (by0 + by1) / 2
    d.rounded_rectangle(((bx0 + 4) * k, (by0 + 4) * k, (bx1 - 4) * k, (mid - 1) * k),
                        radius=7 * k, fill=WOOD_LIGHT)
    d.rectangle(((bx0 + 4) * k, (mid - 1) * k, (bx1 - 4) * k, (mid + 1) * k), fill=WOOD_DARK)
    # wood grain
    for y, x0, x1 in ((27, 22, 52), (36, 70, 104), (58, 26, 60), (69, 64, 98)):
        d.line((x0 * k, y * k, x1 * k, y * k), fill=(150, 92, 48), width=2 * k)
    # nails in the corners
    for cx, cy in ((18, 24), (110, 24), (18, 72), (110, 72)):
        d.ellipse(((cx - 3) * k, (cy - 3) * k, (cx + 3) * k, (cy + 3) * k), fill=NAIL)
        d.ellipse(((cx - 2) * k, (cy - 2.5) * k, (cx) * k, (cy - 0.5) * k), fill=(170, 165, 160))
    return img.resize((SIZE, SIZE), Image.LANCZOS)


def contact_sheet(items, path):
    cols = 10
    cell = 140
    label_h = 16
    rows = (len(items) + cols - 1) // cols
    sheet = Image.new("RGBA", (cols * cell, rows * (cell + label_h)), (255, 255, 255, 255))
    d = ImageDraw.Draw(sheet)
    for i, (name, img) in enumerate(items):
        x = (i % cols) * cell
        y = (i // cols) * (cell + label_h)
        # checker cells reveal stray transparency problems
        shade = (236, 242, 250, 255) if (i + i // cols) % 2 else (250, 250, 244, 255)
        d.rectangle((x, y, x + cell - 1, y + cell + label_h - 1), fill=shade)
        sheet.alpha_composite(img, (x + 6, y + 6))
        d.text((x + 6, y + cell - 2), name, fill=(40, 40, 40, 255))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    sheet.convert("RGB").save(path)


def main():
    font = ImageFont.truetype(FONT, FONT_SIZE)
    os.makedirs(OUT, exist_ok=True)
    made = []
    for group in (ANIMALS, PEOPLE, DECOR):
        for name, text in group:
            composers = {"family": compose_family, "boss-sigh": compose_boss_sigh}
            glyph = composers[name](font) if text is None else render_glyph(font, text)
            if FACING.get(name, ("", False))[1]:
                glyph = glyph.transpose(Image.FLIP_LEFT_RIGHT)
            sprite = fit_square(glyph)
            sat = colourfulness(sprite)
            # white/grey emoji (ghost, cloud) are legitimately pale; a text
            # (monochrome) fallback would be pure black with zero saturation
            # and full darkness, so check both.
            dark = sum(1 for p in sprite.getdata() if p[3] > 128 and max(p[:3]) < 40)
            opaque = sum(1 for p in sprite.getdata() if p[3] > 128)
            if sat < 8 and dark > opaque * 0.8:
                raise SystemExit(f"{name} {text!r} did not render in colour")
            save_sprite(sprite, name)
            made.append((name, sprite))
    for name, fn in (("fence", draw_fence), ("sign", draw_sign)):
        sprite = fn()
        save_sprite(sprite, name)
        made.append((name, sprite))

    keep = {name + ".png" for name, _ in made}
    for old in sorted(os.listdir(OUT)):
        if old.endswith(".png") and old not in keep:
            os.remove(os.path.join(OUT, old))
            print(f"removed {old}: no longer made")
    subprocess.run([sys.executable, os.path.join(HERE, "ofl_from_copyright.py"), COPYRIGHT,
                    os.path.join(OUT, "OFL.txt"), "Noto Color Emoji (sprites rendered from it)"],
                   check=True)
    contact_sheet(made, SHEET)
    total = sum(os.path.getsize(os.path.join(OUT, n + ".png")) for n, _ in made)
    print(f"{len(made)} sprites in {OUT}, {total // 1024} KB; sheet: {SHEET}")
    print("facing (all sprites face left):")
    for name, (faces, mirror) in FACING.items():
        print(f"  {name:10s} artwork {faces:38s} {'MIRRORED' if mirror else 'as drawn'}")


if __name__ == "__main__":
    main()
