#!/usr/bin/python3
"""Makes the page's web fonts: the window's chain of fonts (NanumGothic, then Noto Sans and the
Noto Sans of each script, frontend/sdl/font_file.cpp) cut into WOFF2 subsets, and the
@font-face rules that give each its `unicode-range`, all under the one family "NanumGothic".

- core.woff2: NanumGothic's glyphs of every character that the bundled pack and the game's own
  texts write (the TEXTS given), with ASCII: small, and the only face the first layout waits for.
- nanum-N.woff2: the rest of NanumGothic (the Hangul that players may type, its other letters),
  in slices of neighbouring characters; the browser fetches a slice when a text first needs it.
- noto-N.woff2: the letters NanumGothic lacks, from the Noto font that the window would draw
  them with, the pack's own first, in slices the same way.

Hinting is dropped (browsers scale outlines without it) and so are the hinting sources of
Microsoft's VTT (the TSI tables; Debian's NanumGothic carries an empty TSI3 that browsers refuse
as broken).
Usage: web_font.py OUTPUT_DIR TEXTS...   (TEXTS: files or folders whose text files are read;
needs Debian's python3-fonttools and python3-brotli, and fontconfig's fc-match and fc-list)
"""
import os
import subprocess
import sys
from concurrent.futures import ProcessPoolExecutor

from fontTools import subset
from fontTools.ttLib import TTFont

HINTING_SOURCES = ["TSI0", "TSI1", "TSI2", "TSI3", "TSI5", "TSIB", "TSIC", "TSID", "TSIJ",
                   "TSIP", "TSIS", "TSIV"]
TEXT_FILES = (".toml", ".json", ".cpp", ".h", ".js", ".mjs", ".html", ".css", ".md", ".txt")
SLICE = 600  # characters a slice holds at most: some 20 to 40 KiB of Hangul
SLICE_GAP = 256  # a gap in the code points this wide starts a new slice


def fail(message):
    sys.exit(f"web_font.py: {message}")


def fc(*args):
    try:
        return subprocess.run(args, check=True, capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError) as error:
        fail(f"{args[0]} failed: {error}; install Debian's fontconfig")


def chain_files():
    """NanumGothic's file, then the Noto files in the window's order (font_file.cpp's
    ChainRank: Noto Sans, then the other Noto Sans families but their Mono and Display cuts, by
    family name)."""
    first = fc("fc-match", "-f", "%{file}", "NanumGothic")
    if "NanumGothic" not in os.path.basename(first):
        fail("NanumGothic is not installed; install the Debian package fonts-nanum")
    behind = []
    listed = fc("fc-list", "-f", "%{family[0]}\t%{file}\n", ":weight=regular:slant=roman")
    for line in listed.splitlines():
        family, _, path = line.partition("\t")
        if family == "Noto Sans":
            rank = 0
        elif family.startswith("Noto Sans ") and not family.startswith(
                ("Noto Sans Mono", "Noto Sans Display")):
            rank = 1
        else:
            continue
        behind.append((rank, family, path))
    if not behind:
        fail("Noto Sans is not installed; install the Debian package fonts-noto-core")
    return first, [path for _, _, path in sorted(behind)]


def written(paths):
    """Every character of the text files under `paths`, with printable ASCII."""
    chars = set(range(0x20, 0x7F))
    files = []
    for path in paths:
        if os.path.isdir(path):
            for folder, _, names in os.walk(path):
                files += [os.path.join(folder, n) for n in sorted(names) if n.endswith(TEXT_FILES)]
        else:
            files.append(path)
    for name in files:
        with open(name, encoding="utf-8", errors="ignore") as text:
            chars.update(ord(c) for c in text.read() if ord(c) >= 0x20)
    return chars


def slices(chars):
    """`chars` in runs of neighbouring code points, each at most SLICE long."""
    out, run = [], []
    for c in sorted(chars):
        if run and (len(run) >= SLICE or c - run[-1] > SLICE_GAP):
            out.append(run)
            run = []
        run.append(c)
    return out + ([run] if run else [])


def ranges(chars, drawn):
    """`chars` as a unicode-range: runs of code points, two runs joined where no font of the
    chain draws what lies between them (the rule is shorter, and fetches nothing more)."""
    spans = []
    for c in sorted(chars):
        if spans and (c == spans[-1][1] + 1 or drawn.isdisjoint(range(spans[-1][1] + 1, c))):
            spans[-1][1] = c
        else:
            spans.append([c, c])
    return ", ".join(f"U+{a:X}" if a == b else f"U+{a:X}-{b:X}" for a, b in spans)


def cut(job):
    source, chars, target = job
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["*"]  # the scripts' shaping (joining, marks) stays
    options.hinting = False
    options.drop_tables += HINTING_SOURCES
    options.name_IDs = ["*"]
    font = TTFont(source)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=chars)
    subsetter.subset(font)
    font.flavor = "woff2"
    font.save(target)


def main(argv):
    if len(argv) < 3:
        sys.exit("usage: web_font.py OUTPUT_DIR TEXTS...")
    out = argv[1]
    os.makedirs(out, exist_ok=True)
    first, behind = chain_files()
    cmaps = {}
    for path in [first] + behind:
        try:
            cmaps[path] = set(TTFont(path).getBestCmap())
        except Exception as error:  # fontTools raises several kinds for a file that is no font
            fail(f"{path} is not a font fontTools can read: {error}")
    ours = written(argv[2:])
    faces = []  # (file name, source, characters), in the order of the rules
    nanum = cmaps[first]
    faces.append(("core.woff2", first, ours & nanum))
    faces += [(f"nanum-{i}.woff2", first, set(s)) for i, s in enumerate(slices(nanum - ours))]
    # Each letter NanumGothic lacks from the first font behind it that has it, as the window.
    taken = set(nanum)
    n = 0
    for path in behind:
        mine = cmaps[path] - taken
        taken |= mine
        for part in (mine & ours, mine - ours):
            for s in slices(part):
                faces.append((f"noto-{n}.woff2", path, set(s)))
                n += 1
    for name in os.listdir(out):
        if name.endswith(".woff2"):
            os.remove(os.path.join(out, name))
    with ProcessPoolExecutor(max_workers=3) as pool:
        list(pool.map(cut, [(source, chars, os.path.join(out, name))
                            for name, source, chars in faces], chunksize=8))
    rules = ["/* Made by frontend/web/web_font.py: the window's fonts in slices, each fetched when a",
             "   text first needs one of its letters; only core.woff2 before the first layout. */"]
    for name, _, chars in faces:
        rules.append('@font-face {\n  font-family: "NanumGothic";\n'
                     f'  src: url("{name}") format("woff2");\n  font-display: swap;\n'
                     f"  unicode-range: {ranges(chars, taken)};\n}}")
    with open(os.path.join(out, "fonts.css"), "w", encoding="utf-8") as css:
        css.write("\n".join(rules) + "\n")


if __name__ == "__main__":
    main(sys.argv)
