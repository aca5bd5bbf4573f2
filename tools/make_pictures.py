#!/usr/bin/env python3
"""Writes the default pack's pictures as small SVG files: national flags drawn from their
official proportions and colours, a few sports drawings, and the game's icons. Every shape is a rectangle, a
polygon, a circle or a simple path, the subset that every SVG reader draws alike. The pack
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


def ring(cx, cy, r, width, colour):
    return (f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="none" stroke="{colour}" '
            f'stroke-width="{fmt(width)}"/>\n')


def line(x1, y1, x2, y2, width, colour):
    return (f'<line x1="{fmt(x1)}" y1="{fmt(y1)}" x2="{fmt(x2)}" y2="{fmt(y2)}" stroke="{colour}" '
            f'stroke-width="{fmt(width)}"/>\n')


def star_points(cx, cy, outer, points=5, inner_ratio=None, rotation=0.0):
    """A regular star, its first point straight up (then turned by `rotation` radians)."""
    if inner_ratio is None:
        # The five-pointed star whose edges lie on the lines of a pentagram.
        inner_ratio = math.cos(2 * math.pi / 5) / math.cos(math.pi / 5)
    out = []
    for i in range(2 * points):
        r = outer if i % 2 == 0 else outer * inner_ratio
        a = rotation - math.pi / 2 + i * math.pi / points
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def star(cx, cy, outer, fill, **kw):
    return polygon(star_points(cx, cy, outer, **kw), fill)


# Flags. Each function returns the SVG text. Proportions are height:width.


def horizontal(height, width, bands):
    """Bands from the top: (relative height, colour)."""
    total = sum(b[0] for b in bands)
    body, y = [], 0.0
    for share, colour in bands:
        h = height * share / total
        body.append(rect(0, y, width, h, colour))
        y += h
    return body


def vertical(height, width, bands):
    """Bands from the hoist: (relative width, colour)."""
    total = sum(b[0] for b in bands)
    body, x = [], 0.0
    for share, colour in bands:
        w = width * share / total
        body.append(rect(x, 0, w, height, colour))
        x += w
    return body


def triband_h(height, width, colours, shares=(1, 1, 1)):
    return svg(width, height, horizontal(height, width, list(zip(shares, colours))))


def triband_v(height, width, colours, shares=(1, 1, 1)):
    return svg(width, height, vertical(height, width, list(zip(shares, colours))))


def nordic(height, width, field, cross, hoist, bar, outer=None, outer_width=0):
    """A Nordic cross: the upright's left edge `hoist` units from the hoist, bars `bar` wide,
    centred on the height; an optional border cross `outer_width` wide on each side."""
    body = [rect(0, 0, width, height, field)]
    top = (height - bar) / 2
    if outer:
        body.append(rect(hoist - outer_width, 0, bar + 2 * outer_width, height, outer))
        body.append(rect(0, top - outer_width, width, bar + 2 * outer_width, outer))
    body.append(rect(hoist, 0, bar, height, cross))
    body.append(rect(0, top, width, bar, cross))
    return svg(width, height, body)


def union_jack_body(x0, y0, w, h):
    """The Union Flag in the box (x0, y0, w, h) of proportion 1:2, on its 60 x 30 pattern."""
    blue, red = "#012169", "#C8102E"
    s = w / 60.0

    def p(x, y):
        return (x0 + x * s, y0 + y * s)

    body = [rect(x0, y0, w, h, blue)]
    d = math.hypot(60, 30)
    nx, ny = 30 / d, 60 / d  # the unit normal of the diagonal from (0, 0) to (60, 30)
    # The white saltire: bands 6 wide along both diagonals, drawn past the corners.
    for (ax, ay), (bx, by), (mx, my) in (((0, 0), (60, 30), (nx, -ny)), ((60, 0), (0, 30), (nx, ny))):
        body.append(polygon([p(ax - 3 * mx, ay - 3 * my), p(bx - 3 * mx, by - 3 * my),
                             p(bx + 3 * mx, by + 3 * my), p(ax + 3 * mx, ay + 3 * my)], WHITE))
    # The red saltire, 2 wide, counterchanged: in each quarter it lies on the side of the
    # diagonal that turns clockwise, so the broad white is uppermost at the hoist.
    def band(ax, ay, bx, by, ox, oy):
        return polygon([p(ax, ay), p(bx, by), p(bx + 2 * ox, by + 2 * oy), p(ax + 2 * ox, ay + 2 * oy)], red)

    body.append(band(0, 0, 30, 15, -nx, ny))   # hoist, top: below the diagonal
    body.append(band(60, 30, 30, 15, nx, -ny))  # fly, bottom: above the diagonal
    body.append(band(60, 0, 30, 15, -nx, -ny))  # fly, top: towards the upright
    body.append(band(0, 30, 30, 15, nx, ny))    # hoist, bottom: towards the upright
    # The cross of St George, 6 wide on a white border 10 wide.
    body.append(rect(x0 + 25 * s, y0, 10 * s, h, WHITE))
    body.append(rect(x0, y0 + 10 * s, w, 10 * s, WHITE))
    body.append(rect(x0 + 27 * s, y0, 6 * s, h, red))
    body.append(rect(x0, y0 + 12 * s, w, 6 * s, red))
    return body


def flag_uk():
    return svg(2, 1, union_jack_body(0, 0, 2, 1), scale=100)


def flag_usa():
    h, w = 1.0, 1.9
    red, blue = "#B22234", "#3C3B6E"
    body = horizontal(h, w, [(1, red if i % 2 == 0 else WHITE) for i in range(13)])
    body.append(rect(0, 0, 0.76, 7 / 13, blue))
    e = f = 0.054
    g = hh = 0.063
    k = 0.0616
    for row in range(9):
        y = e + row * f
        for col in range(6 if row % 2 == 0 else 5):
            x = g + (2 * col + (0 if row % 2 == 0 else 1)) * hh
            body.append(star(x, y, k / 2, WHITE))
    return svg(w, h, body, scale=200)


def flag_china():
    red, yellow = "#EE1C25", "#FFFF00"
    body = [rect(0, 0, 30, 20, red), star(5, 5, 3, yellow)]
    for x, y in ((10, 2), (12, 4), (12, 7), (10, 9)):
        # Each small star points at the centre of the large one.
        angle = math.atan2(5 - y, 5 - x) + math.pi / 2
        body.append(star(x, y, 1, yellow, rotation=angle))
    return svg(30, 20, body, scale=10)


def flag_japan():
    return svg(3, 2, [rect(0, 0, 3, 2, WHITE), circle(1.5, 1, 0.6, "#BC002D")], scale=100)


def flag_greece():
    blue = "#0D5EAF"
    h, w = 9, 13.5
    body = horizontal(h, w, [(1, blue if i % 2 == 0 else WHITE) for i in range(9)])
    body.append(rect(0, 0, 5, 5, blue))
    body.append(rect(2, 0, 1, 5, WHITE))
    body.append(rect(0, 2, 5, 1, WHITE))
    return svg(w, h, body, scale=20)


def flag_czech():
    body = horizontal(2, 3, [(1, WHITE), (1, "#D7141A")])
    body.append(polygon([(0, 0), (1.5, 1), (0, 2)], "#11457E"))
    return svg(3, 2, body, scale=100)


def flag_india():
    h, w = 2, 3
    navy = "#000080"
    body = horizontal(h, w, [(1, "#FF9933"), (1, WHITE), (1, "#138808")])
    cx, cy, r = 1.5, 1, 0.3
    body.append(ring(cx, cy, r - 0.02, 0.04, navy))
    for i in range(24):
        a = i * 2 * math.pi / 24
        body.append(line(cx, cy, cx + (r - 0.03) * math.cos(a), cy + (r - 0.03) * math.sin(a), 0.012, navy))
    body.append(circle(cx, cy, 0.055, navy))
    return svg(w, h, body, scale=100)


def flag_cuba():
    h, w = 1, 2
    body = horizontal(h, w, [(1, "#002A8F" if i % 2 == 0 else WHITE) for i in range(5)])
    side = h
    apex = side * math.sqrt(3) / 2
    body.append(polygon([(0, 0), (apex, h / 2), (0, h)], "#CB1515"))
    # The star at the triangle's centre, point up.
    body.append(star(apex / 3, h / 2, h / 6, WHITE))
    return svg(w, h, body, scale=150)


def flag_madagascar():
    body = [rect(0, 0, 3, 1, "#FC3D32"), rect(0, 1, 3, 1, "#007E3A"), rect(0, 0, 1, 2, WHITE)]
    return svg(3, 2, body, scale=100)


def flag_england():
    body = [rect(0, 0, 5, 3, WHITE), rect(2.2, 0, 0.6, 3, "#CE1124"), rect(0, 1.2, 5, 0.6, "#CE1124")]
    return svg(5, 3, body, scale=60)


def flag_scotland():
    # A white saltire on blue; the saltire's width is a fifth of the flag's height.
    h, w = 3, 5
    t = h / 5 / 2
    d = math.hypot(w, h)
    ox, oy = t * h / d, t * w / d
    body = [rect(0, 0, w, h, "#005EB8")]
    body.append(polygon([(-ox, oy), (ox, -oy), (w + ox, h - oy), (w - ox, h + oy)], WHITE))
    body.append(polygon([(w - ox, -oy), (w + ox, oy), (ox, h + oy), (-ox, h - oy)], WHITE))
    return svg(w, h, body, scale=60)


def flag_switzerland():
    # Square; the cross's arms are a sixth longer than they are wide.
    body = [rect(0, 0, 32, 32, "#DA291C"), rect(13, 6, 6, 20, WHITE), rect(6, 13, 20, 6, WHITE)]
    return svg(32, 32, body, scale=8)


FLAGS = {
    "flag_france": lambda: triband_v(2, 3, ["#0055A4", WHITE, "#EF4135"]),
    "flag_italy": lambda: triband_v(2, 3, ["#009246", WHITE, "#CE2B37"]),
    "flag_ireland": lambda: triband_v(1, 2, ["#169B62", WHITE, "#FF883E"]),
    "flag_peru": lambda: triband_v(2, 3, ["#D91023", WHITE, "#D91023"]),
    "flag_nigeria": lambda: triband_v(1, 2, ["#008751", WHITE, "#008751"]),
    "flag_romania": lambda: triband_v(2, 3, ["#002B7F", "#FCD116", "#CE1126"]),
    "flag_germany": lambda: triband_h(3, 5, ["#000000", "#DD0000", "#FFCE00"]),
    "flag_russia": lambda: triband_h(2, 3, [WHITE, "#0039A6", "#D52B1E"]),
    "flag_austria": lambda: triband_h(2, 3, ["#ED2939", WHITE, "#ED2939"]),
    "flag_hungary": lambda: triband_h(1, 2, ["#CD2A3E", WHITE, "#436F4D"]),
    "flag_estonia": lambda: triband_h(7, 11, ["#0072CE", "#000000", WHITE]),
    "flag_netherlands": lambda: triband_h(2, 3, ["#AE1C28", WHITE, "#21468B"]),
    "flag_spain": lambda: triband_h(2, 3, ["#AA151B", "#F1BF00", "#AA151B"], shares=(1, 2, 1)),
    "flag_colombia": lambda: triband_h(2, 3, ["#FCD116", "#003893", "#CE1126"], shares=(2, 1, 1)),
    "flag_thailand": lambda: svg(3, 2, horizontal(2, 3, [(1, "#A51931"), (1, WHITE), (2, "#2D2A4A"),
                                                         (1, WHITE), (1, "#A51931")]), scale=100),
    "flag_poland": lambda: svg(8, 5, horizontal(5, 8, [(1, WHITE), (1, "#DC143C")]), scale=40),
    "flag_norway": lambda: nordic(16, 22, "#BA0C2F", "#00205B", 7, 2, WHITE, 1),
    "flag_sweden": lambda: nordic(10, 16, "#006AA7", "#FECC02", 5, 2),
    "flag_denmark": lambda: nordic(28, 37, "#C8102E", WHITE, 12, 4),
    "flag_finland": lambda: nordic(11, 18, WHITE, "#002F6C", 5, 3),
    "flag_iceland": lambda: nordic(18, 25, "#02529C", "#DC1E35", 8, 2, WHITE, 1),
    "flag_uk": flag_uk,
    "flag_usa": flag_usa,
    "flag_china": flag_china,
    "flag_japan": flag_japan,
    "flag_greece": flag_greece,
    "flag_czech_republic": flag_czech,
    "flag_india": flag_india,
    "flag_cuba": flag_cuba,
    "flag_madagascar": flag_madagascar,
    "flag_england": flag_england,
    "flag_scotland": flag_scotland,
    "flag_switzerland": flag_switzerland,
}


# Sports drawings, each on a square of 100 units.


def path(d, fill="none", stroke=None, width=0):
    more = f' stroke="{stroke}" stroke-width="{fmt(width)}" stroke-linecap="round"' if stroke else ""
    return f'<path d="{d}" fill="{fill}"{more}/>\n'


def basketball():
    black = "#1B1B1B"
    return svg(100, 100, [
        circle(50, 50, 46, "#E8772E"),
        line(50, 4, 50, 96, 2.5, black), line(4, 50, 96, 50, 2.5, black),
        path("M 20 16 Q 38 50 20 84", stroke=black, width=2.5),
        path("M 80 16 Q 62 50 80 84", stroke=black, width=2.5),
        ring(50, 50, 46, 2.5, black),
    ], scale=3)


def tennis_ball():
    return svg(100, 100, [
        circle(50, 50, 44, "#D4E157"),
        path("M 14 24 Q 44 50 14 76", stroke=WHITE, width=4),
        path("M 86 24 Q 56 50 86 76", stroke=WHITE, width=4),
    ], scale=3)


def american_football():
    brown, lace = "#7B3F1D", WHITE
    body = [path("M 8 50 Q 50 2 92 50 Q 50 98 8 50 Z", fill=brown)]
    body.append(line(30, 36, 30, 64, 3, lace))
    body.append(line(70, 36, 70, 64, 3, lace))
    body.append(line(36, 50, 64, 50, 2.5, lace))
    for x in range(40, 61, 5):
        body.append(line(x, 45, x, 55, 2, lace))
    return svg(100, 100, body, scale=3)


def rugby_ball():
    body = [path("M 6 50 Q 50 8 94 50 Q 50 92 6 50 Z", fill=WHITE, stroke="#5D5445", width=2.5)]
    body.append(path("M 6 50 Q 50 30 94 50", stroke="#5D5445", width=1.5))
    body.append(path("M 6 50 Q 50 70 94 50", stroke="#5D5445", width=1.5))
    for x in range(44, 57, 4):
        body.append(line(x, 46, x, 54, 1.5, "#5D5445"))
    return svg(100, 100, body, scale=3)


def baseball():
    red = "#C62828"
    body = [circle(50, 50, 44, "#FAFAF5"), ring(50, 50, 44, 1.5, "#BDBDBD")]
    body.append(path("M 22 17 Q 40 50 22 83", stroke=red, width=2))
    body.append(path("M 78 17 Q 60 50 78 83", stroke=red, width=2))
    for i in range(1, 8):
        t = i / 8
        for sx, cx in ((22, 40), (78, 60)):
            # Stitches across the seam, along the curve from (sx, 17) to (sx, 83).
            x = (1 - t) ** 2 * sx + 2 * (1 - t) * t * cx + t * t * sx
            y = (1 - t) ** 2 * 17 + 2 * (1 - t) * t * 50 + t * t * 83
            body.append(line(x - 3, y - 1.5, x + 3, y + 1.5, 1.5, red))
    return svg(100, 100, body, scale=3)


def soccer_ball():
    black = "#1B1B1B"
    body = [circle(50, 50, 45, WHITE)]
    centre = star_points(50, 50, 13, points=5, inner_ratio=1.0)[::2]
    body.append(polygon(centre, black))
    for i, (x, y) in enumerate(centre):
        a = math.atan2(y - 50, x - 50)
        ex, ey = 50 + 36 * math.cos(a), 50 + 36 * math.sin(a)
        body.append(line(x, y, ex, ey, 2, black))
        # A dark patch where each seam meets the rim, cut off by the ball's edge.
        patch = star_points(50 + 45 * math.cos(a), 50 + 45 * math.sin(a), 12, points=5,
                            inner_ratio=1.0, rotation=a + math.pi / 2)[::2]
        body.append(polygon([(50 + min(45, math.hypot(px - 50, py - 50)) * math.cos(math.atan2(py - 50, px - 50)),
                              50 + min(45, math.hypot(px - 50, py - 50)) * math.sin(math.atan2(py - 50, px - 50)))
                             for px, py in patch], black))
    body.append(ring(50, 50, 45, 2, black))
    return svg(100, 100, body, scale=3)


def golf_ball():
    body = [rect(0, 0, 100, 100, "#7CB342"), rect(0, 70, 100, 30, "#558B2F")]
    body.append(polygon([(44, 66), (56, 66), (52, 72), (51, 92), (49, 92), (48, 72)], "#F5F5F5"))
    body.append(circle(50, 44, 22, WHITE))
    for x, y in ((42, 36), (52, 32), (58, 42), (46, 46), (54, 52), (40, 52), (48, 58), (60, 54)):
        body.append(circle(x, y, 2, "#E0E0E0"))
    return svg(100, 100, body, scale=3)


def snooker():
    body = [rect(0, 0, 100, 100, "#0B6623")]
    for row in range(5):
        for i in range(row + 1):
            x = 30 + row * 9.2
            y = 50 + (i - row / 2) * 10.6
            body.append(circle(x, y, 5, "#C62828"))
    body.append(circle(82, 50, 5, "#111111"))
    body.append(circle(14, 74, 5, WHITE))
    return svg(100, 100, body, scale=3)


def curling_stone():
    granite, band = "#5F6368", "#A7ADB3"
    body = [path("M 14 70 Q 14 52 50 52 Q 86 52 86 70 Q 86 86 50 86 Q 14 86 14 70 Z", fill=granite)]
    body.append(rect(14, 64, 72, 6, band))
    body.append(rect(44, 36, 10, 20, "#D32F2F"))
    body.append(rect(44, 30, 36, 9, "#D32F2F"))
    return svg(100, 100, body, scale=3)


def dartboard():
    cx = cy = 50
    body = [circle(cx, cy, 48, "#111111")]

    def sector(r0, r1, i, colour):
        a0 = (i - 0.5) * 2 * math.pi / 20 - math.pi / 2
        a1 = (i + 0.5) * 2 * math.pi / 20 - math.pi / 2
        pts = [(cx + r1 * math.cos(a0 + (a1 - a0) * k / 6), cy + r1 * math.sin(a0 + (a1 - a0) * k / 6)) for k in range(7)]
        pts += [(cx + r0 * math.cos(a1 - (a1 - a0) * k / 6), cy + r0 * math.sin(a1 - (a1 - a0) * k / 6)) for k in range(7)]
        return polygon(pts, colour)

    for i in range(20):
        dark = i % 2 == 0
        body.append(sector(4, 40, i, "#1B1B1B" if dark else "#F3E5C0"))
        body.append(sector(37, 40, i, "#D32F2F" if dark else "#2E7D32"))
        body.append(sector(23, 26, i, "#D32F2F" if dark else "#2E7D32"))
    body.append(circle(cx, cy, 4.5, "#2E7D32"))
    body.append(circle(cx, cy, 2, "#D32F2F"))
    return svg(100, 100, body, scale=3)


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
    skin, dark = "#D1495B", "#3B0F17"
    body = []
    for i in range(8):
        x = 14 + i * 10.3
        bend = -8 if i % 2 == 0 else 8
        body.append(path(f"M {fmt(x + 4)} 52 Q {fmt(x + bend)} 76 {fmt(x + 2)} 94", stroke=skin, width=7))
    body += [ellipse(50, 40, 32, 30, skin), ellipse(50, 56, 36, 10, skin),
             circle(38, 42, 6, WHITE), circle(62, 42, 6, WHITE),
             circle(39, 43, 3, dark), circle(61, 43, 3, dark)]
    return svg(100, 100, body, scale=3)


DRAWINGS = {
    "animal_cat": cat,
    "animal_dog": dog,
    "animal_frog": frog,
    "animal_sheep": sheep,
    "animal_lion": lion,
    "animal_octopus": octopus,
    "sport_basketball": basketball,
    "sport_tennis_ball": tennis_ball,
    "sport_american_football": american_football,
    "sport_rugby_ball": rugby_ball,
    "sport_baseball": baseball,
    "sport_soccer_ball": soccer_ball,
    "sport_golf_ball": golf_ball,
    "sport_snooker": snooker,
    "sport_curling_stone": curling_stone,
    "sport_dartboard": dartboard,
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


def icon_star():
    points = []
    for i in range(10):
        r = 46 if i % 2 == 0 else 19
        a = math.pi / 2 + i * math.pi / 5
        points.append((50 + r * math.cos(a), 53 - r * math.sin(a)))
    return svg(100, 100, [polygon(points, AMBER)], scale=1)


ICONS = {
    "icon_coin": icon_coin,
    "icon_bulb": icon_bulb,
    "icon_lock": icon_lock,
    "icon_tick": icon_tick,
    "icon_star": icon_star,
}


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_pictures.py OUTPUT_DIRECTORY")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, make in sorted({**FLAGS, **DRAWINGS, **ICONS}.items()):
        with open(os.path.join(out, name + ".svg"), "w", encoding="utf-8", newline="\n") as f:
            f.write(make())


if __name__ == "__main__":
    main()
