#!/usr/bin/env python3
"""Draws the demo publisher's 39 pictures (banners, adverts, weather, satellite, storm, news,
data and information images) into demo/tarvikclima/img/ with ImageMagick's convert.

Every picture is drawn from fixed seeds, so running the script again gives the same files.
    tools/demo_images/make_images.py [OUT_DIR]
"""
import os
import random
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "demo", "tarvikclima", "img")
BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
REGULAR = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
LIME, YELLOW = "#7CFC00", "#FFD400"


def convert(args, name):
    subprocess.run(["convert", *map(str, args), "-strip", os.path.join(OUT, name + ".png")],
                   check=True)


def text(x, y, s, size=16, color="white", font=BOLD):
    return ["-font", font, "-pointsize", size, "-fill", color, "-annotate", f"+{x}+{y}", s]


def title_bar(w, s, size=17):
    """A dark band across the top with the picture's title in it."""
    return (["-fill", "#000000B0", "-draw", f"rectangle 0,0 {w},{size + 14}"]
            + text(10, size + 6, s, size, YELLOW))


def cloud_mask(w, h, seed, blur=1, swirl=260, level="30%,78%"):
    """Cloud cover as a grey mask: broad bands drawn small and enlarged, then twisted."""
    return ["(", "-seed", seed, "-size", f"{max(w // 3, 1)}x{max(h // 3, 1)}", "plasma:fractal",
            "-colorspace", "gray", "-blur", f"0x{blur}", "-resize", f"{w}x{h}!", "-swirl", swirl,
            "-level", level, ")"]


def white_clouds(w, h, seed, **mask):
    """White clouds whose opacity follows a cloud mask, as one layer."""
    return (["(", "(", "-size", f"{w}x{h}", "xc:white", ")"] + cloud_mask(w, h, seed, **mask)
            + ["-compose", "copy_opacity", "-composite", ")", "-compose", "over", "-composite"])


def earth(w, h, seed):
    """Dark ocean with land masses, as a satellite sees them."""
    return (["-size", f"{w}x{h}", "xc:#0B2545",
             "(", "-seed", seed, "-size", f"{w}x{h}", "plasma:fractal", "-colorspace", "gray",
             "-blur", "0x10", "-threshold", "56%", "-fill", "#4A6B2E", "-opaque", "white",
             "-transparent", "black", ")", "-compose", "over", "-composite"])


def graticule(w, h, step=60, color="#FFFFFF30"):
    lines = [f"line {x},0 {x},{h}" for x in range(step, w, step)]
    lines += [f"line 0,{y} {w},{y}" for y in range(step, h, step)]
    return ["-stroke", color, "-fill", "none", "-draw", " ".join(lines), "-stroke", "none"]


def satellite(name, w, h, seed, title, infrared=False):
    if infrared:
        palette = ["(", "xc:black", "xc:#1F4FBF", "xc:#30B040", "xc:yellow", "xc:red", "+append",
                   "-resize", "256x1!", ")"]
        layer = (["(", "("] + cloud_mask(w, h, seed + 1) + palette + ["-clut", ")"]
                 + cloud_mask(w, h, seed + 1)
                 + ["-compose", "copy_opacity", "-composite", ")",
                    "-compose", "over", "-composite"])
    else:
        layer = white_clouds(w, h, seed + 1)
    convert(earth(w, h, seed) + layer + graticule(w, h) + title_bar(w, title)
            + text(w - 120, h - 10, "Tarvik Clima", 12, "#FFFFFFC0"), name)


def tall_sequence(name, w, h, seed, title):
    """A column of satellite frames, one per hour: a picture taller than the display."""
    frame_h = (h - 40) // 4
    args = ["-size", f"{w}x{h}", "xc:#06121F"]
    for i in range(4):
        y = 40 + i * frame_h
        part = earth(w - 20, frame_h - 10, seed) + white_clouds(w - 20, frame_h - 10, seed + 1,
                                                                swirl=160 + 40 * i)
        args += ["("] + part + [")", "-geometry", f"+10+{y}", "-compose", "over", "-composite"]
        args += text(20, y + 24, f"{6 + 3 * i:02d}:00 h", 16, LIME)
    convert(args + title_bar(w, title), name)


def storm(name, w, h, seed, title, storm_name):
    rnd = random.Random(seed)
    x, y = w - 40, h - 50
    points = []
    for _ in range(7):
        points.append((x, y))
        x -= rnd.randint(45, 65)
        y -= rnd.randint(15, 40)
    track = " ".join(f"{px},{py}" for px, py in points)
    cone = " ".join(f"{px},{py - 6 - 4 * i}" for i, (px, py) in enumerate(points))
    cone += " " + " ".join(f"{px},{py + 6 + 4 * i}" for i, (px, py) in reversed(
        list(enumerate(points))))
    dots = " ".join(f"circle {px},{py} {px + 7},{py}" for px, py in points)
    args = earth(w, h, seed) + graticule(w, h, 50)
    args += ["-fill", "#FFFFFF30", "-draw", f"polygon {cone}"]
    args += ["-stroke", YELLOW, "-strokewidth", 3, "-fill", "none", "-draw", f"polyline {track}"]
    args += ["-stroke", "white", "-strokewidth", 2, "-fill", "#FF4A3D", "-draw", dots,
             "-stroke", "none"]
    for i, (px, py) in enumerate(points):
        args += text(px + 10, py - 8, str(max(1, 4 - i // 2)), 13, "white")
    args += title_bar(w, title) + text(10, h - 12, storm_name, 15, LIME)
    convert(args, name)


def chart(name, w, h, seed, title, unit, line=False):
    rnd = random.Random(seed)
    left, bottom, top = 44, h - 34, 46
    months = "EFMAMJJASOND"
    step = (w - left - 16) / 12
    values = [rnd.uniform(0.15, 1.0) for _ in months]
    args = ["-size", f"{w}x{h}", "xc:#0E1B14"]
    grid = " ".join(f"line {left},{y:.0f} {w - 10},{y:.0f}"
                    for y in [top + (bottom - top) * k / 4 for k in range(5)])
    args += ["-stroke", "#FFFFFF30", "-draw", grid, "-stroke", "none"]
    if line:
        pts = [(left + step * (i + 0.5), bottom - v * (bottom - top)) for i, v in enumerate(values)]
        segments = " ".join(f"line {x0:.0f},{y0:.0f} {x1:.0f},{y1:.0f}"
                            for (x0, y0), (x1, y1) in zip(pts, pts[1:]))
        args += ["-stroke", "#FF6A3D", "-strokewidth", 3, "-draw", segments, "-stroke", "none"]
    else:
        bars = " ".join(f"rectangle {left + step * i + 4:.0f},{bottom - v * (bottom - top):.0f} "
                        f"{left + step * (i + 1) - 4:.0f},{bottom}" for i, v in enumerate(values))
        args += ["-fill", "#3FA0FF", "-draw", bars]
    for i, m in enumerate(months):
        args += text(left + step * i + step / 2 - 5, h - 12, m, 13, "#CCCCCC", REGULAR)
    for k in range(5):
        y = top + (bottom - top) * k / 4
        args += text(4, y + 5, str(round((4 - k) * 10 * (1 if line else 4))), 11, "#CCCCCC",
                     REGULAR)
    args += title_bar(w, title) + text(w - 80, 22, unit, 14, LIME, REGULAR)
    convert(args, name)


def card(name, w, h, title, lines, color):
    args = ["-size", f"{w}x{h}", "xc:#0A140E", "-fill", "#13261A", "-stroke", color,
            "-strokewidth", 3, "-draw", f"roundrectangle 4,4 {w - 5},{h - 5} 16,16",
            "-stroke", "none", "-fill", color, "-draw", "circle 44,48 44,22"]
    args += text(37, 60, "i", 32, "#0A140E") + text(86, 56, title, 20, "white")
    for i, s in enumerate(lines):
        args += ["-fill", color, "-draw", f"circle 30,{96 + 30 * i} 34,{96 + 30 * i}"]
        args += text(46, 102 + 30 * i, s, 16, "#E0E0E0", REGULAR)
    convert(args, name)


def scene(name, w, h, seed, title, sky_top, sky_bottom):
    """A small photo-like weather scene for the news."""
    args = ["-size", f"{w}x{h}", f"gradient:{sky_top}-{sky_bottom}"]
    args += white_clouds(w, h, seed, blur=2, swirl=40, level="45%,90%")
    args += ["-fill", "#2E4A22", "-draw", f"polygon 0,{h} 0,{h * 3 // 4} {w // 3},{h * 2 // 3} "
             f"{w * 2 // 3},{h * 4 // 5} {w},{h * 3 // 4} {w},{h}"]
    convert(args + title_bar(w, title, 13), name)


def advert(name, text_s, color_a, color_b):
    convert(["-size", "480x32", f"gradient:{color_a}-{color_b}", "-rotate", "-90",
             "-resize", "480x32!", "-fill", "#00000060", "-draw", "rectangle 0,28 480,32"]
            + text(12, 22, text_s, 16, "white"), name)


def banners():
    w, h = 480, 90
    convert(earth(w, h, 7) + white_clouds(w, h, 8)
            + ["-fill", "#00000090", "-draw", f"rectangle 0,0 {w},{h}",
               "-fill", YELLOW, "-draw", "circle 48,45 48,23",
               "-fill", LIME, "-draw", f"rectangle 0,{h - 4} {w},{h}"]
            + text(88, 46, "Tarvik Clima", 30, "white")
            + text(90, 72, "Servicio meteorológico regional", 15, LIME), "ban1")
    convert(["-size", "64x24", "xc:#0B2545", "-fill", YELLOW, "-draw", "circle 12,12 12,4"]
            + text(24, 18, "TC", 15, "white"), "ban2")


def main():
    os.makedirs(OUT, exist_ok=True)
    banners()
    news = [("Lluvias en la sierra", "#5A6E80", "#B8C4CC"), ("Ola de calor", "#FF9A3D", "#FFE08A"),
            ("Niebla matinal", "#9AA4AA", "#E4E8EA"), ("Frente frío", "#2D4F7F", "#9FB8D8"),
            ("Cielo despejado", "#2A6FD0", "#A8D0FF")]
    for i, (t, a, b) in enumerate(news, 1):
        scene(f"n{i}", 220 + 20 * i, 130 + 10 * i, 100 + i, t, a, b)
    sat = [("Satélite · Visible 12:00 h", 468, 340, False),
           ("Satélite · Infrarrojo 06:00 h", 468, 300, True),
           ("Vapor de agua · 09:00 h", 420, 320, True),
           ("Secuencia de la mañana", 468, 1100, None),
           ("Satélite · Visible 15:00 h", 468, 380, False),
           ("Topes nubosos · 18:00 h", 360, 260, True),
           ("Satélite · Visible 18:00 h", 468, 300, False)]
    for i, (t, w, h, ir) in enumerate(sat, 1):
        if ir is None:
            tall_sequence(f"s{i}", w, h, 200 + 10 * i, t)
        else:
            satellite(f"s{i}", w, h, 200 + 10 * i, t, ir)
    satellite("c1", 460, 300, 300, "Pronóstico de hoy · Región Tarvik")
    for i in range(2, 6):
        satellite(f"c{i}", 460, 300, 300 + 10 * i, f"Pronóstico · día {i}", i % 2 == 0)
    storms = [("Tormenta Tropical Ana", 320), ("Huracán Boris", 340),
              ("Depresión Tropical 3", 300),
              ("Tormenta Tropical Dalia", 360), ("Huracán Elías", 320)]
    for i, (s, h) in enumerate(storms, 1):
        storm(f"t{i}", 468, h, 400 + i, "Trayectoria pronosticada", s)
    charts = [("Lluvia mensual", "mm", False, 300), ("Temperatura media", "°C", True, 280),
              ("Horas de sol", "horas", False, 320), ("Humedad relativa", "%", True, 260),
              ("Viento máximo", "km/h", False, 300)]
    for i, (t, u, ln, h) in enumerate(charts, 1):
        chart(f"d{i}", 468, h, 500 + i, t, u, ln)
    cards = [("Consejos ante el calor", ["Bebe agua a menudo", "Evita el sol de 12 a 16 h",
                                          "Usa ropa clara"], "#FFB000"),
             ("Tormentas eléctricas", ["Aléjate de árboles solos", "No uses el agua corriente",
                                        "Quédate bajo techo"], "#5FB0FF"),
             ("Índice UV alto", ["Protector solar FPS 30+", "Gafas y sombrero",
                                  "Busca la sombra"], "#B04AFF"),
             ("Lluvias intensas", ["No cruces ríos crecidos", "Limpia los desagües",
                                    "Ten una linterna a mano"], "#3FA0FF"),
             ("Frío y heladas", ["Abrígate en capas", "Protege las tuberías",
                                  "Cuida a los mayores"], LIME)]
    for i, (t, lines, c) in enumerate(cards, 1):
        card(f"i{i}", 468, 200 + 20 * (i % 3), t, lines, c)
    ads = [("Ferretería El Sol · Todo para tu hogar", "#B03A00", "#FF8A00"),
           ("Agua Pura Tarvik · Reparto a domicilio", "#003F7F", "#2A8FFF"),
           ("Vivero Las Palmas · Plantas y semillas", "#1E5A1E", "#5FBF3F"),
           ("Taller Rápido · Llantas y frenos", "#3A3A3A", "#8A8A8A"),
           ("Farmacia Central · Abierto 24 horas", "#7A0030", "#E0306A")]
    for i, (t, a, b) in enumerate(ads, 1):
        advert(f"p{i}", t, a, b)


if __name__ == "__main__":
    main()
