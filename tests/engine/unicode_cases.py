#!/usr/bin/env python3
"""Prints, as JSON, what Python's str and unicodedata make of the texts that engine/unicode.h
maps: every code point of the Latin, Greek, Cyrillic and Hangul blocks, and the texts below.

Usage: unicode_cases.py DATA_DIR   (the unicode-data the build's tables were generated from)

Python's Unicode version and that of DATA_DIR may differ. A code point is a case only when
both assign it and agree on what the tables read of it (category, combining class, bidi class,
decomposition, simple case mappings); the others are counted under "skipped".
"""

import json
import os
import re
import sys
import unicodedata

APOSTROPHES = "'`\u2018\u2019\u201b\u2032\u02bc"

TEXTS = [
    ("sharp s", "ß"),
    ("Straße", "Straße"),
    ("STRASSE", "STRASSE"),
    ("a dotted capital I", "İstanbul"),
    ("istanbul", "istanbul"),
    ("a combining accent typed apart", "Gruye\u0300re"),
    ("the accent composed", "Gruyère"),
    ("full-width letters", "Ｐａｒｉｓ"),
    ("a non-breaking space", "São\u00a0Paulo"),
    ("a curly apostrophe", "Hadrian\u2019s Wall"),
    ("a straight apostrophe", "Hadrian's Wall"),
    ("a modifier apostrophe", "Hadrian\u02bcs Wall"),
    ("spaces around and between", "  Paris \t  Texas  "),
    ("only spaces", "   "),
    ("only marks", "\u0301\u0308"),
    ("dashes", "Jean\u2013Paul \u2014 x\u2212y \u2010z"),
    ("a ligature", "\ufb01nal"),
    ("a final sigma", "ΟΔΟΣ ΣΑΣ Σ"),
    ("a sigma before a mark", "ΟΔΟΣ\u0301"),
    ("Greek with tonos", "Αθήνα"),
    ("Cyrillic", "Йошкар-Ола"),
    ("Hangul syllables", "한국어"),
    ("Hangul jamo", "\u1112\u1161\u11ab\u1100\u116e\u11a8"),
    ("marks out of order", "a\u0301\u0323"),
    ("a title-case digraph", "ǆemal"),
    ("a circled letter", "\u24b6"),
    ("a bare accent", "\u00b4a"),
    ("Vietnamese", "Việt Nam"),
    ("Romanian", "București"),
    ("letters with no decomposition", "Skłodowska København Þór"),
]

FUNCTIONS = ["lower", "upper", "capitalised", "casefold", "withoutDiacritics", "nfc", "nfd",
             "nfkc", "nfkd", "fold"]


def without_marks(text, form):
    decomposed = unicodedata.normalize(form, text)
    kept = "".join(c for c in decomposed if unicodedata.category(c) != "Mn")
    return unicodedata.normalize("NFC", kept)


def fold(text):
    folded = without_marks(unicodedata.normalize("NFKC", text).casefold(), "NFKD")
    folded = "".join("'" if c in APOSTROPHES
                     else "-" if unicodedata.category(c) == "Pd" or c == "\u2212" else c
                     for c in folded)
    return " ".join(folded.split())


def row(text):
    return [text, text.lower(), text.upper(), text.capitalize(), text.casefold(),
            without_marks(text, "NFD"), unicodedata.normalize("NFC", text),
            unicodedata.normalize("NFD", text), unicodedata.normalize("NFKC", text),
            unicodedata.normalize("NFKD", text), fold(text)]


def data_lines(path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                yield [part.strip() for part in line.split(";")]


def main():
    data_dir = sys.argv[1]
    with open(os.path.join(data_dir, "CaseFolding.txt"), encoding="utf-8") as f:
        tables_version = re.match(r"# \w+-(\d+\.\d+\.\d+)", f.readline()).group(1)
    assigned = {}
    with open(os.path.join(data_dir, "UnicodeData.txt"), encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split(";")
            code = int(fields[0], 16)
            if fields[1].endswith(", Last>"):  # a range, given by its first and last code
                for c in range(first + 1, code + 1):
                    assigned[c] = assigned[first]
            assigned[code] = fields
            first = code
    special = {int(fields[0], 16) for fields in
               data_lines(os.path.join(data_dir, "SpecialCasing.txt"))
               if len(fields) < 5 or not fields[4]}

    def agree(code):
        fields = assigned[code]
        c = chr(code)
        if (unicodedata.category(c), str(unicodedata.combining(c)),
                unicodedata.bidirectional(c), unicodedata.decomposition(c)) != (
                    fields[2], fields[3], fields[4], fields[5]):
            return False
        if code in special:
            return True
        simple = lambda field: chr(int(field, 16)) if field else c
        return c.upper() == simple(fields[12]) and c.lower() == simple(fields[13])

    blocks = []
    for fields in data_lines(os.path.join(data_dir, "Blocks.txt")):
        if re.search(r"Latin|Greek|Cyrillic|Hangul", fields[1]):
            lo, hi = fields[0].split("..")
            blocks.append((fields[1], int(lo, 16), int(hi, 16)))
    cases, skipped = [], {"unassigned by one of the two": 0, "told apart by the two": []}
    for _, lo, hi in blocks:
        for code in range(lo, hi + 1):
            if unicodedata.category(chr(code)) == "Cn" and code not in assigned:
                continue  # assigned by neither
            if unicodedata.category(chr(code)) == "Cn" or code not in assigned:
                skipped["unassigned by one of the two"] += 1
            elif not agree(code):
                skipped["told apart by the two"].append(f"U+{code:04X}")
            else:
                cases.append(row(chr(code)))
    full_width = [chr(c) for c in list(range(0xFF21, 0xFF3B)) + list(range(0xFF41, 0xFF5B))]
    texts = [(f"U+{ord(c):04X} (full-width)", c) for c in full_width] + TEXTS
    json.dump({"python": unicodedata.unidata_version, "tables": tables_version,
               "blocks": [name for name, _, _ in blocks], "functions": FUNCTIONS,
               "skipped": skipped, "codePoints": cases,
               "texts": [[name] + row(text) for name, text in texts]},
              sys.stdout, ensure_ascii=True)


if __name__ == "__main__":
    main()
