#!/usr/bin/env python3
"""Writes the art of the publication screens: the magazine's bars b0-b9 (b3 is the weather
list's town bar and lives with the weather art), its small pictures h0-h9 (h5 is the footer
ornament), and the help page's pictures and marks. Run it in this folder."""

LIME = "#7CFC00"
YELLOW = "#FFD400"
DARK = "#071209"
PANEL = "#10281A"
WHITE = "#E8F0F0"
SKY = "#5AB4E6"

# name: (width, height, svg body, optional label "font #RRGGBB x y text")
ART = {}


def art(name, w, h, body, label=None):
    ART[name] = (w, h, body, label)


def gradient(gid, a, b, vertical=False):
    end = 'x2="0" y2="100%"' if vertical else 'x2="100%" y2="0"'
    return (f'<defs><linearGradient id="{gid}" x1="0" y1="0" {end}>'
            f'<stop offset="0" stop-color="{a}"/><stop offset="1" stop-color="{b}"/>'
            '</linearGradient></defs>')


def sun(cx, cy, r, ray):
    import math
    out = [f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{YELLOW}"/>']
    for i in range(8):
        a = i * math.pi / 4
        x0, y0 = cx + (r + 3) * math.cos(a), cy + (r + 3) * math.sin(a)
        x1, y1 = cx + (r + 3 + ray) * math.cos(a), cy + (r + 3 + ray) * math.sin(a)
        out.append(f'<line x1="{x0:.1f}" y1="{y0:.1f}" x2="{x1:.1f}" y2="{y1:.1f}" '
                   f'stroke="{YELLOW}" stroke-width="3" stroke-linecap="round"/>')
    return "".join(out)


def cloud(x, y, s, fill=WHITE):
    return (f'<g transform="translate({x},{y}) scale({s})" fill="{fill}">'
            '<circle cx="20" cy="22" r="14"/><circle cx="40" cy="14" r="18"/>'
            '<circle cx="60" cy="24" r="12"/><rect x="8" y="22" width="62" height="16" rx="8"/>'
            '</g>')


def diamond(cx, cy, r, fill):
    return f'<path d="M{cx} {cy - r} L{cx + r} {cy} L{cx} {cy + r} L{cx - r} {cy} Z" fill="{fill}"/>'


# Full-width bars, drawn at x 0 by "@b0" to "@b9".
art("b0", 480, 32, gradient("g", "#0B3D1C", DARK) +
    '<rect width="480" height="32" fill="url(#g)"/>'
    f'<rect width="480" height="3" fill="{LIME}"/><rect y="29" width="480" height="3" fill="{LIME}"/>'
    f'<rect x="8" y="9" width="6" height="14" fill="{YELLOW}"/>',
    f"font2 #FFFF00 24 7 NOTICIAS DEL CLIMA")
art("b1", 480, 20, f'<rect width="480" height="20" fill="{DARK}"/>'
    f'<rect y="6" width="480" height="8" fill="{YELLOW}"/>'
    f'<rect y="2" width="480" height="2" fill="{LIME}"/><rect y="16" width="480" height="2" fill="{LIME}"/>')
art("b2", 480, 30, f'<rect width="480" height="30" fill="{PANEL}"/>' + "".join(
    f'<circle cx="{8 + 16 * i}" cy="15" r="{4 if i % 2 else 2.5}" '
    f'fill="{LIME if i % 2 else YELLOW}"/>' for i in range(30)))
art("b4", 480, 32, f'<rect width="480" height="32" fill="{DARK}"/>'
    '<path d="M0 16 ' + " ".join(f"Q{20 + 40 * i} {4 if i % 2 == 0 else 28} {40 + 40 * i} 16"
                                  for i in range(12)) +
    f'" fill="none" stroke="{SKY}" stroke-width="4"/>'
    f'<rect y="30" width="480" height="2" fill="{LIME}"/>')
art("b5", 480, 40, gradient("g", "#143A20", "#050D07", vertical=True) +
    f'<rect width="480" height="40" fill="url(#g)"/>'
    f'<rect x="0" y="0" width="6" height="40" fill="{LIME}"/>'
    f'<rect x="474" y="0" width="6" height="40" fill="{LIME}"/>'
    f'<rect y="38" width="480" height="2" fill="{YELLOW}"/>',
    "font2 #FFFF00 190 11 ZuduDuvod")
art("b6", 480, 20, f'<rect x="0" y="8" width="480" height="1" fill="{LIME}"/>'
    f'<rect x="0" y="11" width="480" height="1" fill="{LIME}"/>' + diamond(240, 10, 9, YELLOW) +
    diamond(200, 10, 5, LIME) + diamond(280, 10, 5, LIME))
art("b7", 480, 28, gradient("g", LIME, YELLOW) + '<rect width="480" height="28" fill="url(#g)"/>'
    f'<rect x="0" y="4" width="480" height="20" fill="{DARK}" fill-opacity="0.75"/>' +
    "".join(f'<rect x="{12 + 24 * i}" y="12" width="12" height="4" rx="2" fill="{LIME}"/>'
            for i in range(20)))
art("b8", 480, 20, f'<rect width="480" height="20" fill="{YELLOW}"/>' + "".join(
    f'<path d="M{24 * i} 20 L{24 * i + 12} 0 L{24 * i + 24} 0 L{24 * i + 12} 20 Z" fill="#1A1A1A"/>'
    for i in range(21)))
art("b9", 480, 40, gradient("g", "#0E3A5C", "#071A2A", vertical=True) +
    '<rect width="480" height="40" fill="url(#g)"/>' + cloud(30, 6, 0.45) + cloud(180, 2, 0.55) +
    cloud(330, 8, 0.4) + sun(440, 20, 9, 4) + f'<rect y="38" width="480" height="2" fill="{LIME}"/>')

# Small pictures, drawn at x 20 by "@h0" to "@h9".
art("h0", 60, 60, f'<rect x="24" y="4" width="12" height="38" rx="6" fill="none" stroke="{WHITE}" '
    'stroke-width="3"/><circle cx="30" cy="46" r="10" fill="#FF3B30" stroke="{0}" '
    'stroke-width="3"/><rect x="27.5" y="18" width="5" height="26" fill="#FF3B30"/>'.format(WHITE) +
    "".join(f'<rect x="38" y="{10 + 7 * i}" width="8" height="2" fill="{LIME}"/>' for i in range(4)))
art("h1", 60, 60, f'<path d="M6 30 Q30 0 54 30 Z" fill="{SKY}"/>'
    f'<path d="M30 30 V50 Q30 56 24 56 Q19 56 19 51" fill="none" stroke="{WHITE}" '
    'stroke-width="3" stroke-linecap="round"/>' +
    "".join(f'<line x1="{10 + 14 * i}" y1="38" x2="{6 + 14 * i}" y2="48" stroke="{SKY}" '
            'stroke-width="2" stroke-linecap="round"/>' for i in range(4) if i != 2))
art("h2", 60, 60, sun(30, 30, 13, 8))
art("h3", 60, 60, "".join(
    f'<path d="M4 {y} H{x} Q{x + 12} {y} {x + 12} {y - 8} Q{x + 12} {y - 16} {x + 4} {y - 16}" '
    f'fill="none" stroke="{c}" stroke-width="4" stroke-linecap="round"/>'
    for y, x, c in ((24, 38, WHITE), (38, 30, SKY), (52, 42, LIME))))
art("h4", 440, 24, f'<rect x="0" y="11" width="440" height="2" fill="{LIME}"/>' +
    diamond(220, 12, 10, YELLOW) + diamond(190, 12, 5, LIME) + diamond(250, 12, 5, LIME) +
    f'<circle cx="6" cy="12" r="4" fill="{YELLOW}"/><circle cx="434" cy="12" r="4" fill="{YELLOW}"/>')
art("h5", 324, 40, gradient("g", "#008000", LIME) +
    '<rect x="0" y="19" width="130" height="2" fill="url(#g)"/>'
    f'<rect x="194" y="19" width="130" height="2" fill="{LIME}"/>' +
    f'<circle cx="162" cy="20" r="17" fill="none" stroke="{LIME}" stroke-width="2"/>' +
    sun(162, 20, 7, 4) + diamond(140, 20, 4, YELLOW) + diamond(184, 20, 4, YELLOW) +
    diamond(6, 20, 4, LIME) + diamond(318, 20, 4, LIME))
art("h9", 60, 60, cloud(2, 2, 0.7, "#9FB0B8") +
    f'<path d="M32 30 L22 46 H30 L24 58 L40 40 H32 L38 30 Z" fill="{YELLOW}"/>')

# The help page's marks: h7 points left at the controls in ayuda1, h8 and h6 at ayuda2.
art("h7", 40, 30, f'<rect x="1" y="1" width="38" height="28" rx="8" fill="{PANEL}" '
    f'stroke="{LIME}" stroke-width="2"/><path d="M30 15 H12 M19 8 L11 15 L19 22" fill="none" '
    f'stroke="{YELLOW}" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>')
art("h8", 160, 36, f'<circle cx="18" cy="18" r="15" fill="{PANEL}" stroke="{LIME}" stroke-width="2"/>'
    f'<ellipse cx="18" cy="18" rx="6" ry="15" fill="none" stroke="{LIME}" stroke-width="1.5"/>'
    f'<line x1="3" y1="18" x2="33" y2="18" stroke="{LIME}" stroke-width="1.5"/>'
    f'<path d="M40 18 H150 M140 9 L152 18 L140 27" fill="none" stroke="{YELLOW}" '
    'stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>')
art("h6", 44, 40, f'<rect x="1" y="1" width="42" height="38" rx="8" fill="{PANEL}" '
    f'stroke="{LIME}" stroke-width="2"/>'
    f'<rect x="8" y="24" width="6" height="10" fill="{LIME}"/>'
    f'<rect x="17" y="18" width="6" height="16" fill="{LIME}"/>'
    f'<path d="M22 14 L36 4 M28 4 H36 V12" fill="none" stroke="{YELLOW}" stroke-width="3" '
    'stroke-linecap="round" stroke-linejoin="round"/>')


def phone(w, h, inner):
    return (f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="18" fill="#1B1F1D" '
            f'stroke="{WHITE}" stroke-width="3"/>'
            f'<rect x="12" y="12" width="{w - 24}" height="{h - 24}" rx="6" fill="{DARK}"/>' + inner)


def menu_button(x, y, w, h, glyph):
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="5" fill="{PANEL}" '
            f'stroke="{LIME}" stroke-width="1.5"/>' + glyph)


# ayuda1: the top of the app. Its banner (touch to return) lines up with the first h7 mark,
# the help button with the second and the menu's section buttons with the third.
def ayuda1():
    banner = (f'<rect x="12" y="12" width="166" height="30" fill="#06331A"/>'
              f'<rect x="12" y="40" width="166" height="2" fill="{LIME}"/>'
              f'<path d="M34 27 H22 M27 21 L21 27 L27 33" fill="none" stroke="{LIME}" '
              'stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>')
    helpb = (menu_button(120, 48, 50, 22, "") +
             f'<path d="M140 54 Q140 51 145 51 Q150 51 150 55 Q150 58 145 59 V62" fill="none" '
             f'stroke="{WHITE}" stroke-width="2.5" stroke-linecap="round"/>'
             f'<circle cx="145" cy="66" r="1.6" fill="{WHITE}"/>')
    grid = []
    for row in range(3):
        for col in range(3):
            x, y = 22 + 50 * col, 96 + 42 * row
            grid.append(menu_button(x, y, 42, 36, ""))
            grid.append(f'<circle cx="{x + 21}" cy="{y + 16}" r="8" '
                        f'fill="{YELLOW if (row + col) % 2 == 0 else SKY}"/>')
            grid.append(f'<rect x="{x + 9}" y="{y + 28}" width="24" height="3" rx="1.5" '
                        f'fill="{WHITE}"/>')
    return phone(190, 230, banner + helpb + "".join(grid) +
                 f'<rect x="75" y="222" width="40" height="3" rx="1.5" fill="{WHITE}"/>')


art("ayuda1", 190, 230, ayuda1(), "font4 #FFFF00 44 22 Tarvik Clima")


# ayuda2: the bottom of the app: the bar of internet links that h8 points at, and below it the
# data reminder and the exit icon that h6 points at.
def ayuda2():
    content = (f'<rect x="12" y="12" width="166" height="50" fill="{PANEL}"/>' +
               cloud(40, 18, 0.5) + sun(140, 34, 8, 4))
    bar = (f'<rect x="12" y="68" width="166" height="34" fill="#071209"/>'
           f'<rect x="12" y="68" width="166" height="2" fill="{LIME}"/>')
    icons = "".join(menu_button(18 + 32 * i, 76, 26, 20, "") +
                    f'<path d="M{27 + 32 * i} 81 L{37 + 32 * i} 86 L{27 + 32 * i} 91 Z" '
                    f'fill="{LIME}"/>' for i in range(5))
    data = (f'<rect x="22" y="114" width="110" height="34" rx="5" fill="{PANEL}" stroke="{YELLOW}" '
            'stroke-width="1.5"/>' +
            "".join(f'<rect x="{32 + 14 * i}" y="{140 - 6 * i}" width="8" height="{4 + 6 * i}" '
                    f'fill="{LIME}"/>' for i in range(4)) +
            f'<circle cx="156" cy="131" r="12" fill="none" stroke="#FF3B30" stroke-width="3"/>'
            f'<line x1="156" y1="121" x2="156" y2="131" stroke="#FF3B30" stroke-width="3" '
            'stroke-linecap="round"/>')
    return phone(190, 170, content + bar + icons + data)


art("ayuda2", 190, 170, ayuda2())


def main():
    lines = ["# Publication screens: the magazine's bars and pictures, the footer ornament h5",
             "# and the help page's pictures and marks. Written by generate_art.py."]
    for name, (w, h, body, label) in ART.items():
        with open(f"{name}.svg", "w", encoding="utf-8") as f:
            f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
                    f'viewBox="0 0 {w} {h}">\n{body}\n</svg>\n')
        lines.append(f"{name} {name}.svg {w} {h} 1" + (f" {label}" if label else ""))
    with open("manifest.txt", "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
