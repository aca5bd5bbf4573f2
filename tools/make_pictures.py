#!/usr/bin/env python3
"""Writes the default pack's pictures as small SVG files: a few animals and the game's icons
(the countries' flags come from Debian's iso-flags-svg, cmake/flags.cmake). Every shape is a
rectangle, a polygon, a circle or a simple path, the subset that every SVG reader draws alike. The pack
carries what this writes (packs/default/pictures/); a test keeps the two the same. After a
change:

    tools/make_pictures.py packs/default/pictures
"""

import math
import os
import sys

WHITE = "#FFFFFF"


def svg(width, height, body, scale=60):
    """A picture `width` x `height` units, its nominal size `scale` pixels a unit."""
    w, h = round(width * scale), round(height * scale)
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
        f'viewBox="0 0 {fmt(width)} {fmt(height)}">\n' + "".join(body) + "</svg>\n"
    )


def fmt(v):
    text = f"{v:.4f}".rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


def rect(x, y, w, h, fill):
    return f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" fill="{fill}"/>\n'


def polygon(points, fill):
    return '<polygon points="' + " ".join(f"{fmt(x)},{fmt(y)}" for x, y in points) + f'" fill="{fill}"/>\n'


def circle(cx, cy, r, fill):
    return f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="{fill}"/>\n'


def line(x1, y1, x2, y2, width, colour):
    return (f'<line x1="{fmt(x1)}" y1="{fmt(y1)}" x2="{fmt(x2)}" y2="{fmt(y2)}" stroke="{colour}" '
            f'stroke-width="{fmt(width)}"/>\n')


def path(d, fill="none", stroke=None, width=0):
    more = f' stroke="{stroke}" stroke-width="{fmt(width)}" stroke-linecap="round"' if stroke else ""
    return f'<path d="{d}" fill="{fill}"{more}/>\n'


# Animals, as faces and figures of simple shapes on a square of 100 units.


def ellipse(cx, cy, rx, ry, fill):
    return f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" fill="{fill}"/>\n'


def cat():
    fur, dark, pink = "#F0A04B", "#3B2A1A", "#F48FB1"
    body = [polygon([(18, 44), (24, 8), (46, 30)], fur), polygon([(82, 44), (76, 8), (54, 30)], fur),
            polygon([(24, 38), (27, 18), (40, 31)], pink), polygon([(76, 38), (73, 18), (60, 31)], pink),
            ellipse(50, 58, 36, 32, fur),
            ellipse(36, 52, 5, 7, dark), ellipse(64, 52, 5, 7, dark),
            polygon([(45, 64), (55, 64), (50, 70)], pink),
            path("M 50 70 Q 44 78 38 74 M 50 70 Q 56 78 62 74", stroke=dark, width=2)]
    for y, dy in ((64, -3), (68, 0), (72, 3)):
        body.append(line(30, y, 6, y + dy, 1.5, dark))
        body.append(line(70, y, 94, y + dy, 1.5, dark))
    return svg(100, 100, body, scale=3)


def dog():
    fur, ear, dark = "#C8A165", "#7B5B3A", "#2B1D12"
    body = [ellipse(20, 46, 12, 26, ear), ellipse(80, 46, 12, 26, ear),
            ellipse(50, 50, 32, 34, fur), ellipse(50, 68, 18, 14, "#E9D3AE"),
            circle(38, 44, 5, dark), circle(62, 44, 5, dark),
            ellipse(50, 62, 8, 6, dark),
            path("M 50 68 L 50 74 M 42 76 Q 50 82 58 76", stroke=dark, width=2),
            ellipse(50, 84, 6, 5, "#E57373")]
    return svg(100, 100, body, scale=3)


def frog():
    green, dark = "#5DAA3C", "#1B3D12"
    body = [ellipse(50, 62, 40, 28, green), circle(30, 34, 14, green), circle(70, 34, 14, green),
            circle(30, 34, 8, WHITE), circle(70, 34, 8, WHITE),
            circle(31, 35, 4, dark), circle(69, 35, 4, dark),
            path("M 26 66 Q 50 84 74 66", stroke=dark, width=3),
            circle(44, 54, 1.5, dark), circle(56, 54, 1.5, dark)]
    return svg(100, 100, body, scale=3)


def sheep():
    wool, face = "#F5F5F0", "#333333"
    body = [rect(32, 74, 6, 20, face), rect(62, 74, 6, 20, face)]
    puffs = ((30, 50, 16), (50, 42, 18), (70, 50, 16), (36, 66, 15), (64, 66, 15), (50, 62, 18))
    # The fleece's outline first, then its puffs over it, so that it shows only at the edge.
    body += [circle(x, y, r, "#BDBDB5") for x, y, r in puffs]
    body += [circle(x, y, r - 1.5, wool) for x, y, r in puffs]
    body.append(ellipse(50, 36, 12, 16, face))
    body.append(ellipse(36, 30, 7, 4, face))
    body.append(ellipse(64, 30, 7, 4, face))
    body.append(circle(45, 34, 2, WHITE))
    body.append(circle(55, 34, 2, WHITE))
    return svg(100, 100, body, scale=3)


def lion():
    mane, fur, dark = "#A0522D", "#E9B44C", "#3B2414"
    body = [circle(50, 52, 44, mane)]
    for i in range(16):
        a = i * 2 * math.pi / 16
        body.append(circle(50 + 40 * math.cos(a), 52 + 40 * math.sin(a), 8, mane))
    body += [circle(26, 30, 8, fur), circle(74, 30, 8, fur), circle(50, 54, 30, fur),
             circle(39, 48, 4, dark), circle(61, 48, 4, dark),
             polygon([(44, 60), (56, 60), (50, 67)], dark),
             path("M 50 67 Q 44 75 38 71 M 50 67 Q 56 75 62 71", stroke=dark, width=2)]
    return svg(100, 100, body, scale=3)


def octopus():
    # Eight arms, each its own curve from under the mantle, fanned out with room between them and
    # each tip turned away from the middle.
    skin, dark = "#D1495B", "#3B0F17"
    body = []
    for i in range(8):
        side = (i - 3.5) / 3.5  # -1 at the left arm, 1 at the right
        x0, y0 = 50 + side * 16, 52
        x1, y1 = 50 + side * 40, 92 - side * side * 18
        body.append(path(f"M {fmt(x0)} {fmt(y0)} C {fmt(x0 + side * 2)} {fmt(y0 + 20)} "
                         f"{fmt(x1 - side * 14)} {fmt(y1 + 4)} {fmt(x1)} {fmt(y1)}",
                         stroke=skin, width=5))
    body += [ellipse(50, 36, 27, 26, skin), ellipse(50, 52, 22, 7, skin),
             circle(40, 40, 6, WHITE), circle(60, 40, 6, WHITE),
             circle(41, 41, 3, dark), circle(59, 41, 3, dark)]
    return svg(100, 100, body, scale=3)


DRAWINGS = {
    "animal_cat": cat,
    "animal_dog": dog,
    "animal_frog": frog,
    "animal_sheep": sheep,
    "animal_lion": lion,
    "animal_octopus": octopus,
}


# The game's icons (docs/look.md), each on a square of 100 units: a coin, a hint item (a bulb),
# a lock, a tick and a star, in the palette of the scenes.

AMBER, AMBER_DARK, NAVY, TEAL = "#FFB703", "#C98A00", "#14213D", "#1F7A70"


def icon_coin():
    return svg(100, 100, [
        circle(50, 50, 46, AMBER_DARK),
        circle(50, 50, 38, AMBER),
        path("M50 27 L56 43 L73 43 L59 53 L64 70 L50 60 L36 70 L41 53 L27 43 L44 43 Z", AMBER_DARK),
    ], scale=1)


def icon_bulb():
    return svg(100, 100, [
        circle(50, 40, 30, AMBER),
        polygon([(34, 58), (66, 58), (60, 74), (40, 74)], AMBER),
        rect(38, 76, 24, 7, "#A8B3C7"),
        rect(41, 85, 18, 7, "#A8B3C7"),
        path("M42 46 L50 34 L58 46", stroke=NAVY, width=4),
    ], scale=1)


def icon_lock():
    return svg(100, 100, [
        path("M30 46 L30 32 A20 20 0 0 1 70 32 L70 46", stroke="#FFFFFF", width=10),
        rect(20, 44, 60, 46, "#FFFFFF"),
        circle(50, 62, 7, NAVY),
        rect(47, 64, 6, 14, NAVY),
    ], scale=1)


def icon_tick():
    return svg(100, 100, [
        circle(50, 50, 46, "#FFFFFF"),
        path("M28 52 L44 67 L73 35", stroke=TEAL, width=12),
    ], scale=1)


def star_points():
    points = []
    for i in range(10):
        r = 46 if i % 2 == 0 else 19
        a = math.pi / 2 + i * math.pi / 5
        points.append((50 + r * math.cos(a), 53 - r * math.sin(a)))
    return points


# Each icon in the colour of the text on what it stands on: navy on the amber of a solved tile,
# white on the teal of the clear panel (both well over 3:1).
def icon_star():
    return svg(100, 100, [polygon(star_points(), NAVY)], scale=1)


def icon_star_white():
    return svg(100, 100, [polygon(star_points(), WHITE)], scale=1)


ICONS = {
    "icon_coin": icon_coin,
    "icon_bulb": icon_bulb,
    "icon_lock": icon_lock,
    "icon_tick": icon_tick,
    "icon_star": icon_star,
    "icon_star_white": icon_star_white,
}


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_pictures.py OUTPUT_DIRECTORY")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, make in sorted({**DRAWINGS, **ICONS}.items()):
        with open(os.path.join(out, name + ".svg"), "w", encoding="utf-8", newline="\n") as f:
            f.write(make())


if __name__ == "__main__":
    main()
