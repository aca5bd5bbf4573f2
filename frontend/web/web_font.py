#!/usr/bin/python3
"""Makes the page's web font from a TrueType font: drops the hinting sources of Microsoft's
VTT (the TSI tables, which no renderer reads; Debian's NanumGothic carries an empty TSI3 that
browsers refuse as broken) and writes WOFF2, the compressed form every current browser reads.
Usage: web_font.py INPUT.ttf OUTPUT.woff2   (needs Debian's python3-fonttools, python3-brotli)
"""
import sys

from fontTools.ttLib import TTFont

HINTING_SOURCES = ("TSI0", "TSI1", "TSI2", "TSI3", "TSI5", "TSIB", "TSIC", "TSID", "TSIJ",
                   "TSIP", "TSIS", "TSIV")


def main(argv):
    if len(argv) != 3:
        sys.exit("usage: web_font.py INPUT.ttf OUTPUT.woff2")
    source, target = argv[1], argv[2]
    try:
        font = TTFont(source)
    except Exception as error:  # fontTools raises several kinds for a file that is no font
        sys.exit(f"web_font.py: {source} is not a font fontTools can read: {error}")
    for tag in HINTING_SOURCES:
        if tag in font:
            del font[tag]
    font.flavor = "woff2"
    font.save(target)


if __name__ == "__main__":
    main(sys.argv)
