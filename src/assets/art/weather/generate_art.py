#!/usr/bin/env python3
"""Writes the weather screens' SVG art and manifest.txt into this folder.

The pictures avoid what the app's SVG rasteriser ignores (<text>, <use>, clip paths) and
draw digits as strokes. Run it again after changing a drawing.
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))

SUN = "#FFD21F"
SUN_EDGE = "#FF9F1C"
CLOUD = "#E8EEF4"
CLOUD_DARK = "#8A97A6"
STORM_CLOUD = "#5C6775"
RAIN = "#4FC3F7"
RAIN_DARK = "#1E88E5"
ICE = "#FFFFFF"
LIME = "#7CFC00"
# UV bands 0 to 5: none, low, moderate, high, very high, extreme.
UV_COLOURS = ["#8BC34A", "#289500", "#F7E400", "#F85900", "#D8001D", "#8E44C8"]
UV_RANGES = ["0", "1-2", "3-5", "6-7", "8-10", "11+"]


# ---- shapes, in a 64 x 64 icon space -------------------------------------------------------

def sun(cx, cy, r, rays=8, colour=SUN, edge=SUN_EDGE, ray_len=None):
    ray_len = ray_len or r * 0.55
    out = []
    for i in range(rays):
        a = 2 * math.pi * i / rays
        x1, y1 = cx + math.cos(a) * (r + 3), cy + math.sin(a) * (r + 3)
        x2, y2 = cx + math.cos(a) * (r + 3 + ray_len), cy + math.sin(a) * (r + 3 + ray_len)
        out.append(f'<line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" '
                   f'stroke="{colour}" stroke-width="3" stroke-linecap="round"/>')
    out.append(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{colour}" stroke="{edge}" '
               f'stroke-width="2"/>')
    return "".join(out)


def cloud(x, y, s=1.0, colour=CLOUD, edge="#B0BCC8"):
    """A cloud whose flat base runs from (x, y) to (x + 44s, y)."""
    parts = [(x + 11 * s, y - 8 * s, 9 * s), (x + 24 * s, y - 14 * s, 12 * s),
             (x + 35 * s, y - 8 * s, 9 * s)]
    body = "".join(f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r:.1f}"/>' for cx, cy, r in parts)
    base = (f'<rect x="{x + 2 * s:.1f}" y="{y - 12 * s:.1f}" width="{40 * s:.1f}" '
            f'height="{12 * s:.1f}" rx="{6 * s:.1f}"/>')
    outline = f'<g fill="none" stroke="{edge}" stroke-width="3">{body}{base}</g>'
    return outline + f'<g fill="{colour}">{body}{base}</g>'


def drop(x, y, s=1.0, colour=RAIN):
    return (f'<path d="M{x:.1f} {y:.1f} q{-4 * s:.1f} {6 * s:.1f} 0 {8 * s:.1f} '
            f'q{4 * s:.1f} {-2 * s:.1f} 0 {-8 * s:.1f}z" fill="{colour}"/>')


def streak(x, y, length, colour=RAIN_DARK, width=3):
    return (f'<line x1="{x}" y1="{y}" x2="{x - length * 0.35:.1f}" y2="{y + length}" '
            f'stroke="{colour}" stroke-width="{width}" stroke-linecap="round"/>')


def flake(cx, cy, r, colour=ICE, width=2.5):
    out = []
    for i in range(3):
        a = math.pi * i / 3 + math.pi / 2
        dx, dy = math.cos(a) * r, math.sin(a) * r
        out.append(f'<line x1="{cx - dx:.1f}" y1="{cy - dy:.1f}" x2="{cx + dx:.1f}" '
                   f'y2="{cy + dy:.1f}" stroke="{colour}" stroke-width="{width}" '
                   f'stroke-linecap="round"/>')
    return "".join(out)


def bolt(x, y, s=1.0):
    pts = [(8, 0), (0, 14), (6, 14), (2, 26), (14, 10), (8, 10), (12, 0)]
    d = " ".join(f"{x + px * s:.1f},{y + py * s:.1f}" for px, py in pts)
    return f'<polygon points="{d}" fill="{SUN}" stroke="{SUN_EDGE}" stroke-width="1.5"/>'


def spiral_arm(cx, cy, angle, colour, width):
    """One arm of a storm swirl, curling out from the eye."""
    pts = []
    for i in range(13):
        t = i / 12
        a = angle + t * 2.4
        r = 6 + t * 20
        pts.append(f"{cx + math.cos(a) * r:.1f},{cy + math.sin(a) * r:.1f}")
    return (f'<polyline points="{" ".join(pts)}" fill="none" stroke="{colour}" '
            f'stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round"/>')


# ---- stroke digits: nanosvg draws no <text> ------------------------------------------------

SEGMENTS = {  # seven segments a..g on a 0..1 x 0..2 box
    "a": ((0, 0), (1, 0)), "b": ((1, 0), (1, 1)), "c": ((1, 1), (1, 2)), "d": ((0, 2), (1, 2)),
    "e": ((0, 1), (0, 2)), "f": ((0, 0), (0, 1)), "g": ((0, 1), (1, 1)),
}
DIGITS = {"0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc", "5": "afgcd",
          "6": "afgedc", "7": "abc", "8": "abcdefg", "9": "abcdfg", "-": "g"}


def glyphs(text, x, y, w, colour, width):
    """Text of digits, "-" and "+" drawn as strokes; each glyph w wide and 2w high."""
    out = []
    for ch in text:
        if ch == "+":
            out.append(f'<path d="M{x:.1f} {y + w:.1f}h{w:.1f}M{x + w / 2:.1f} {y + w / 2:.1f}'
                       f'v{w:.1f}" stroke="{colour}" stroke-width="{width}" '
                       f'stroke-linecap="round" fill="none"/>')
        else:
            shift = -w / 2 if ch == "1" else 0  # the one's stroke stands in the middle
            d = "".join(f"M{x + shift + a[0] * w:.1f} {y + a[1] * w:.1f}L{x + shift + b[0] * w:.1f} "
                        f"{y + b[1] * w:.1f}" for a, b in (SEGMENTS[s] for s in DIGITS[ch]))
            out.append(f'<path d="{d}" stroke="{colour}" stroke-width="{width}" '
                       f'stroke-linecap="round" stroke-linejoin="round" fill="none"/>')
        x += w * 1.6
    return "".join(out)


def glyphs_width(text, w):
    return w * 1.6 * len(text) - w * 0.6


def uv_letters(x, y, h, colour, width):
    """The letters U and V as strokes, h high."""
    w = h * 0.6
    return (f'<path d="M{x:.1f} {y:.1f}V{y + h * 0.7:.1f}Q{x:.1f} {y + h:.1f} {x + w / 2:.1f} '
            f'{y + h:.1f}Q{x + w:.1f} {y + h:.1f} {x + w:.1f} {y + h * 0.7:.1f}V{y:.1f}'
            f'M{x + w * 1.5:.1f} {y:.1f}L{x + w * 2:.1f} {y + h:.1f}L{x + w * 2.5:.1f} {y:.1f}" '
            f'stroke="{colour}" stroke-width="{width}" stroke-linecap="round" '
            f'stroke-linejoin="round" fill="none"/>')


# ---- the sky icons -------------------------------------------------------------------------

def hurricane():
    """The hurricane symbol: a filled eye with two hooked arms."""
    return ('<g transform="translate(32 32)">'
            '<path d="M0 -10 C-4 -22 -16 -26 -22 -24 C-14 -20 -12 -14 -11 -8 Z" fill="#E53935"/>'
            '<path d="M0 10 C4 22 16 26 22 24 C14 20 12 14 11 8 Z" fill="#E53935"/>'
            '<circle r="12" fill="#E53935"/><circle r="5" fill="#FFFFFF"/></g>')


def tornado():
    """A funnel of widening bands under a storm cloud."""
    out = []
    for y, half in ((20, 22), (28, 17), (36, 13), (44, 9), (51, 6), (57, 3)):
        cx = 32 - (y - 20) * 0.15
        out.append(f'<line x1="{cx - half:.1f}" y1="{y}" x2="{cx + half:.1f}" y2="{y}" '
                   f'stroke="#B0BEC5" stroke-width="5" stroke-linecap="round"/>')
    return "".join(out)


def wind():
    return ('<g fill="none" stroke="#E0F7FA" stroke-width="4" stroke-linecap="round">'
            '<path d="M6 22 H40 C48 22 50 12 43 10 C38 9 36 14 38 16"/>'
            '<path d="M4 34 H52 C60 34 61 46 53 47 C48 48 46 43 48 41"/>'
            '<path d="M10 46 H30 C36 46 38 54 33 56 C29 57 27 53 29 51"/></g>')


def strong_sun():
    rays = "".join(
        f'<line x1="{32 + math.cos(a) * 19:.1f}" y1="{28 + math.sin(a) * 19:.1f}" '
        f'x2="{32 + math.cos(a) * 28:.1f}" y2="{28 + math.sin(a) * 28:.1f}" '
        f'stroke="{UV_COLOURS[5] if i % 2 else "#FF6F00"}" stroke-width="3.5" '
        f'stroke-linecap="round"/>'
        for i, a in enumerate(2 * math.pi * k / 12 for k in range(12)))
    return (rays + '<circle cx="32" cy="28" r="15" fill="#FF6F00" stroke="#FFD21F" '
            'stroke-width="2"/>' + uv_letters(22, 21, 14, "#FFFFFF", 3))


SKY_ICONS = {  # large name, small name, drawing
    "1": ("e1", "m1", sun(32, 32, 14)),
    "2": ("e2", "m2", sun(24, 22, 11) + cloud(14, 52, 1.0)),
    "3": ("e3", "m3", sun(44, 18, 9, 8, SUN, SUN_EDGE, 4) + cloud(8, 40, 1.0) + drop(22, 46)
          + drop(40, 52)),
    "4": ("e4", "m4", cloud(10, 36, 1.0) + drop(18, 42) + drop(30, 48) + drop(42, 42)),
    "5": ("e5", "m5", cloud(10, 34, 1.0, CLOUD_DARK, "#5E6B78")
          + "".join(streak(x, 40, 16) for x in (18, 27, 36, 45))),
    "6": ("e6", "m6", cloud(16, 30, 0.8, CLOUD_DARK, "#5E6B78") + cloud(6, 50, 1.1)),
    "7": ("e7", "m7", cloud(10, 34, 1.0, STORM_CLOUD, "#3C4652") + bolt(24, 34, 1.0)),
    "8": ("e8", "m8", cloud(10, 32, 1.0, STORM_CLOUD, "#3C4652")
          + "".join(streak(x, 37, 10, RAIN_DARK, 3.5) for x in (15, 23, 31, 39, 47))
          + "".join(streak(x, 50, 10, RAIN_DARK, 3.5) for x in (19, 27, 35, 43, 51))),
    "9": ("e9", "m9", cloud(10, 34, 1.0, CLOUD_DARK, "#5E6B78")
          + "".join(f'<circle cx="{x}" cy="{y}" r="3.5" fill="{ICE}" stroke="#90CAF9" '
                    f'stroke-width="1.5"/>' for x, y in ((18, 44), (32, 50), (46, 44), (25, 57),
                                                         (40, 58)))
          + drop(26, 40, 0.8) + drop(40, 40, 0.8)),
    "0": ("e0", "m0", cloud(10, 34, 1.0) + flake(20, 46, 6) + flake(34, 52, 6)
          + flake(46, 44, 6)),
    "t": ("t", "mt", spiral_arm(32, 32, 0, "#4DD0E1", 5) + spiral_arm(32, 32, math.pi,
                                                                       "#4DD0E1", 5)
          + '<circle cx="32" cy="32" r="5" fill="none" stroke="#FFFFFF" stroke-width="2.5"/>'),
    "h": ("h", "mh", hurricane()),
    "n": ("n", "mn", flake(32, 30, 18, ICE, 4) + flake(12, 54, 6) + flake(52, 54, 6)
          + flake(32, 58, 4, ICE, 2)),
    "v": ("v", "mv", wind()),
    "r": ("r", "mr", cloud(10, 16, 1.0, STORM_CLOUD, "#3C4652") + tornado()),
    "s": ("s", "ms", strong_sun()),
}


# ---- files ---------------------------------------------------------------------------------

def svg(w, h, body, view=None):
    box = view or f"0 0 {w} {h}"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="{box}">{body}</svg>\n')


def write(name, text):
    with open(os.path.join(HERE, name), "w", encoding="utf-8") as f:
        f.write(text)


# The map icons' size: the labels' fixed places leave a 16-unit icon clear of every
# neighbouring name and temperature (an 18-unit one would touch them).
SMALL_ICON = 16


def small_icon(body):
    """A map icon: the drawing on a dark round badge, legible on the light land."""
    return ('<circle cx="32" cy="32" r="31" fill="#16222E" stroke="#FFFFFF" stroke-width="3"/>'
            f'<g transform="translate(6 6) scale(0.8125)">{body}</g>')


def uv_badge(band, size=40):
    c = UV_COLOURS[band]
    dark = "#000000" if band in (0, 2) else "#FFFFFF"
    gw = 9
    return (f'<g transform="translate({band * size} 0)">'
            f'<circle cx="{size / 2}" cy="{size / 2}" r="{size / 2 - 2}" fill="{c}" '
            f'stroke="#FFFFFF" stroke-width="2"/>'
            + glyphs(str(band), size / 2 - gw / 2, size / 2 - gw, gw, dark, 3) + '</g>')


def gauge_frame(band, w=450, h=330):
    """The UV gauge: six arcs from the lowest band to the highest, the band's arc lit."""
    cx, cy, r = w / 2, 225, 165
    out = [f'<g transform="translate({band * w} 0)">',
           f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="18" fill="#0D1621" '
           f'stroke="{LIME}" stroke-width="3"/>']
    for k in range(6):
        a0 = math.pi + math.pi * k / 6 + 0.03
        a1 = math.pi + math.pi * (k + 1) / 6 - 0.03
        x0, y0 = cx + math.cos(a0) * r, cy + math.sin(a0) * r
        x1, y1 = cx + math.cos(a1) * r, cy + math.sin(a1) * r
        lit = k == band
        out.append(f'<path d="M{x0:.1f} {y0:.1f}A{r} {r} 0 0 1 {x1:.1f} {y1:.1f}" fill="none" '
                   f'stroke="{UV_COLOURS[k]}" stroke-width="{44 if lit else 30}" '
                   f'stroke-opacity="{1 if lit else 0.3}"/>')
        mid = (a0 + a1) / 2
        text = UV_RANGES[k]
        gw = 8
        tx = cx + math.cos(mid) * (r - 44) - glyphs_width(text, gw) / 2
        ty = cy + math.sin(mid) * (r - 44) - gw
        out.append(glyphs(text, tx, ty, gw, "#FFFFFF" if lit else "#7A8794", 2.2))
    mid = math.pi + math.pi * (band + 0.5) / 6
    nx, ny = cx + math.cos(mid) * (r - 82), cy + math.sin(mid) * (r - 82)
    out.append(f'<line x1="{cx}" y1="{cy}" x2="{nx:.1f}" y2="{ny:.1f}" stroke="#FFFFFF" '
               f'stroke-width="6" stroke-linecap="round"/>')
    out.append(f'<circle cx="{cx}" cy="{cy}" r="14" fill="{UV_COLOURS[band]}" '
               f'stroke="#FFFFFF" stroke-width="3"/>')
    # The letters UV and the index range of the band under the gauge.
    gw = 20
    text = UV_RANGES[band]
    left = cx - (70 + 24 + glyphs_width(text, gw)) / 2
    out.append(uv_letters(left, 262, 44, UV_COLOURS[band], 7))
    out.append(glyphs(text, left + 94, 262, gw, UV_COLOURS[band], 7))
    # A row of six lamps, lowest to highest, the band's lamp lit.
    for k in range(6):
        out.append(f'<circle cx="{34 + k * 12}" cy="{300}" r="4" fill="{UV_COLOURS[k]}" '
                   f'fill-opacity="{1 if k <= band else 0.25}"/>')
    out.append('</g>')
    return "".join(out)


def bar(w=478, h=148):
    return (f'<rect x="1" y="1" width="{w - 2}" height="{h - 2}" rx="10" fill="#0F1E14" '
            f'fill-opacity="0.9" stroke="{LIME}" stroke-width="2"/>'
            f'<rect x="6" y="10" width="4" height="{h - 20}" rx="2" fill="{LIME}" '
            f'fill-opacity="0.7"/>')


def info_sol():
    frames = []
    for i, opacity in enumerate((0.5, 1)):
        frames.append(f'<g transform="translate({i * 80} 0)" opacity="{opacity}">'
                      + sun(24, 30, 13, 8, SUN, SUN_EDGE, 6) + '</g>')
    return "".join(frames)


def logo3():
    """An umbrella, the sun protection, right of the sun of info_sol."""
    frames = []
    for i, colour in enumerate(("#5C6775", LIME)):
        frames.append(f'<g transform="translate({i * 80} 0)">'
                      f'<path d="M34 34 A20 20 0 0 1 74 34 Z" fill="{colour}" '
                      f'stroke="#FFFFFF" stroke-width="2"/>'
                      f'<path d="M54 34 V50 Q54 56 48 56 Q43 56 43 51" fill="none" '
                      f'stroke="#FFFFFF" stroke-width="3" stroke-linecap="round"/></g>')
    return "".join(frames)


# The label places of towns 1 to 19 on the map, in screen units (the map is drawn at
# (10, 240)); a town dot marks each name's top-left corner.
TOWN_PLACES = [(385, 550), (240, 590), (275, 665), (295, 640), (380, 600), (300, 480),
               (135, 505), (310, 400), (275, 320), (240, 285), (115, 295), (110, 240),
               (40, 260), (50, 300), (45, 345), (150, 265), (280, 445), (275, 615), (365, 575)]
# Land, in screen units: sea to the south-west and along the foot of the map, and a bay in
# the north-east where the region's name and the date stand.
LAND = [(10, 240), (228, 240), (232, 258), (242, 276), (262, 283), (330, 281), (400, 279),
        (480, 276), (480, 698), (420, 700), (360, 704), (300, 699), (236, 694), (222, 662),
        (226, 614), (218, 580), (196, 552), (150, 541), (124, 532), (118, 498), (96, 452),
        (60, 410), (28, 392), (10, 388)]


def region_map(w=470, h=540):
    land = " ".join(f"{x},{y}" for x, y in LAND)
    waves = "".join(f'<path d="M{x} {y} q6 -4 12 0 t12 0" fill="none" stroke="#2F5F8A" '
                    f'stroke-width="2"/>' for x, y in ((30, 470), (60, 520), (24, 580),
                                                       (150, 600), (110, 700), (300, 740),
                                                       (400, 730), (330, 250), (420, 258)))
    hills = "".join(f'<ellipse cx="{x}" cy="{y}" rx="46" ry="22" fill="#D6E5BA"/>'
                    for x, y in ((200, 350), (360, 350), (420, 470), (240, 420), (330, 540)))
    dots = "".join(f'<circle cx="{x}" cy="{y}" r="3" fill="#6B3A1E" stroke="#FFFFFF" '
                   f'stroke-width="1"/>' for x, y in TOWN_PLACES)
    return (f'<rect width="{w}" height="{h}" fill="#0D2A45"/>'
            f'<g transform="translate(-10 -240)">{waves}'
            f'<polygon points="{land}" fill="#E4EDCC" stroke="#7FA36A" stroke-width="3" '
            f'stroke-linejoin="round"/>{hills}{dots}</g>'
            f'<rect x="1" y="1" width="{w - 2}" height="{h - 2}" fill="none" stroke="{LIME}" '
            f'stroke-width="2"/>')


def main():
    lines = ["# Weather screens: sky icons, UV pictures, town bar and the region map.",
             "# Written by generate_art.py."]
    for code, (large, small, body) in SKY_ICONS.items():
        write(f"{large}.svg", svg(64, 64, body))
        write(f"{small}.svg", svg(SMALL_ICON, SMALL_ICON, small_icon(body), "0 0 64 64"))
        lines.append(f"{large} {large}.svg 64 64 1")
        lines.append(f"{small} {small}.svg {SMALL_ICON} {SMALL_ICON} 1")
    write("s1_64.svg", svg(240, 40, "".join(uv_badge(b) for b in range(6))))
    lines.append("s1_64 s1_64.svg 40 40 6")
    write("solmaforo1.svg", svg(2700, 330, "".join(gauge_frame(b) for b in range(6))))
    lines.append("solmaforo1 solmaforo1.svg 450 330 6")
    write("b3.svg", svg(478, 148, bar()))
    lines.append("b3 b3.svg 478 148 1")
    write("info_sol.svg", svg(160, 60, info_sol()))
    lines.append("info_sol info_sol.svg 80 60 2")
    write("logo3.svg", svg(160, 60, logo3()))
    lines.append("logo3 logo3.svg 80 60 2")
    write("mapa.svg", svg(470, 540, region_map()))
    lines.append("mapa mapa.svg 470 540 1")
    write("manifest.txt", "\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
