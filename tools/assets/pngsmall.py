"""Write the game's pictures as small PNGs: a phone's first visit downloads
every one of them (the web build's data package barely compresses PNGs).

  save_small(img, path)              RGBA picture -> 8-bit palette PNG with
                                     alpha, quantised by Debian's pngquant,
                                     then recompressed by zopflipng
  save_small(img, path, colours=128) the same with at most 128 colours
  recompress(path)                   zopflipng over a PNG already written
                                     (lossless: the pixels stay the same)

pngquant keeps the alpha channel in the palette (tRNS), which SDL_image
loads as an RGBA surface like any other, so the renderer sees no
difference. Both tools are generator tools only: the outputs are committed
and the game's build never runs them.
"""
import os
import shutil
import subprocess
import tempfile


def _tool(name, package):
    path = shutil.which(name)
    if not path:
        raise SystemExit(f"{name} is missing: apt-get install -y {package}")
    return path


def recompress(path):
    """Lossless: zopflipng tries its filter strategies and keeps the
    smallest; --lossy_transparent lets it zero the colour of fully
    transparent pixels, which nothing ever shows."""
    zopfli = _tool("zopflipng", "zopfli")
    tmp = path + ".zopfli.png"
    subprocess.run([zopfli, "-y", "--lossy_transparent", path, tmp], check=True,
                   stdout=subprocess.DEVNULL)
    if os.path.getsize(tmp) < os.path.getsize(path):
        os.replace(tmp, path)
    else:
        os.remove(tmp)
    return os.path.getsize(path)


def save_small(img, path, colours=256):
    """Quantise an RGBA picture to a palette of at most `colours` (pngquant
    at its slowest, best setting, Floyd-Steinberg dithered, metadata
    stripped) and recompress it. Returns the file's size."""
    pngquant = _tool("pngquant", "pngquant")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    fd, src = tempfile.mkstemp(suffix=".png")
    os.close(fd)
    try:
        img.convert("RGBA").save(src)
        subprocess.run([pngquant, "--speed", "1", "--strip", "--force", "--output", path,
                        str(colours), src], check=True)
    finally:
        os.remove(src)
    return recompress(path)
