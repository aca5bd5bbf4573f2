#!/usr/bin/env python3
"""Writes the Unicode tables of engine/unicode_tables.h from Debian's unicode-data.

Usage: make_unicode_tables.py DATA_DIR OUTPUT.cpp

DATA_DIR is /usr/share/unicode (package unicode-data). The build runs this once; every program
compiles the one source it writes. Read: UnicodeData.txt (categories, combining classes,
decompositions, simple case mappings), SpecialCasing.txt (the unconditional full mappings),
CaseFolding.txt (full folding: statuses C and F), CompositionExclusions.txt and
DerivedCoreProperties.txt (Cased and Case_Ignorable, which the final sigma's context reads).
"""

import os
import re
import sys

MARK, SPACE, DASH, CASED, CASE_IGNORABLE = 1, 2, 4, 8, 16
MAX_RUN = 0xFFFF  # a run's count is 16 bits


def codes(field):
    return [int(c, 16) for c in field.split()]


def read_unicode_data(path):
    """Per code point: (category, combining class, bidi class, decomposition, upper, lower,
    title); the ranges that the file gives by their first and last code are filled in."""
    chars = {}
    first = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split(";")
            code = int(fields[0], 16)
            row = (fields[2], int(fields[3]), fields[4], fields[5], fields[12], fields[13],
                   fields[14])
            if fields[1].endswith(", First>"):
                first = code
                continue
            if fields[1].endswith(", Last>"):
                for c in range(first, code + 1):
                    chars[c] = row
                continue
            chars[code] = row
    return chars


def data_lines(path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                yield [part.strip() for part in line.split(";")]


def read_version(path):
    with open(path, encoding="utf-8") as f:
        match = re.match(r"# \w+-(\d+\.\d+\.\d+)\.txt", f.readline())
    if not match:
        sys.exit(f"{path}: no version in its first line")
    return match.group(1)


def code_range(field):
    lo, _, hi = field.partition("..")
    return range(int(lo, 16), int(hi or lo, 16) + 1)


def runs_of(mapping, pool):
    """Runs of `mapping` (code -> list of codes): codes at a stride of 1 or 2 that each map to
    one code at the same distance, or one code that maps to several (kept in `pool`)."""
    runs = []
    order = sorted(mapping)
    i = 0
    while i < len(order):
        code = order[i]
        target = mapping[code]
        if len(target) != 1:
            runs.append((code, 1, 1, len(target), len(pool)))
            pool.extend(target)
            i += 1
            continue
        delta = target[0] - code
        count, stride = 1, 1
        for step in (1, 2):
            n = 1
            while n < MAX_RUN:
                nxt = code + n * step
                if mapping.get(nxt) != [nxt + delta]:
                    break
                # A stride of 2 may skip only codes that map to nothing.
                if step == 2 and (nxt - 1) in mapping:
                    break
                n += 1
            if n > count:
                count, stride = n, step
        runs.append((code, count, stride, 0, delta))
        i = order.index(code + (count - 1) * stride, i) + 1
    return runs


def main():
    data_dir, output = sys.argv[1], sys.argv[2]
    chars = read_unicode_data(os.path.join(data_dir, "UnicodeData.txt"))
    version = read_version(os.path.join(data_dir, "CaseFolding.txt"))

    lower, upper, title = {}, {}, {}
    canonical, compatibility = {}, {}
    for code, (_, _, _, decomposition, up, low, tit) in chars.items():
        if up:
            upper[code] = codes(up)
        if low:
            lower[code] = codes(low)
        # An empty title case field means the upper case mapping.
        if tit or up:
            title[code] = codes(tit or up)
        if decomposition:
            if decomposition.startswith("<"):
                compatibility[code] = codes(decomposition.split(">", 1)[1])
            else:
                canonical[code] = codes(decomposition)
    for fields in data_lines(os.path.join(data_dir, "SpecialCasing.txt")):
        if len(fields) > 4 and fields[4]:
            continue  # conditional: the final sigma is the one the code handles itself
        code = int(fields[0], 16)
        for table, field in ((lower, fields[1]), (title, fields[2]), (upper, fields[3])):
            mapped = codes(field)
            if mapped == [code]:
                table.pop(code, None)
            else:
                table[code] = mapped
    fold = {}
    for fields in data_lines(os.path.join(data_dir, "CaseFolding.txt")):
        if fields[1] in ("C", "F"):
            fold[int(fields[0], 16)] = codes(fields[2])

    excluded = set()
    for fields in data_lines(os.path.join(data_dir, "CompositionExclusions.txt")):
        excluded.update(code_range(fields[0]))
    compositions = []
    for code, parts in canonical.items():
        # Singletons and decompositions that start with a non-starter never compose either.
        if len(parts) != 2 or code in excluded or chars[code][1] != 0:
            continue
        if chars.get(parts[0], ("", 0))[1] != 0:
            continue
        compositions.append((parts[0], parts[1], code))
    compositions.sort()

    flags = {}
    for code, (category, combining, bidi, *_rest) in chars.items():
        value = combining << 8
        if category == "Mn":
            value |= MARK
        if category == "Zs" or bidi in ("WS", "B", "S"):
            value |= SPACE
        if category == "Pd":
            value |= DASH
        if value:
            flags[code] = value
    for fields in data_lines(os.path.join(data_dir, "DerivedCoreProperties.txt")):
        bit = {"Cased": CASED, "Case_Ignorable": CASE_IGNORABLE}.get(fields[1])
        if bit:
            for code in code_range(fields[0]):
                flags[code] = flags.get(code, 0) | bit
    # Runs from each start to the next one: the places where the value changes.
    starts, values = [0], [flags.get(0, 0)]
    for code in sorted(set(flags) | {c + 1 for c in flags}):
        if code > 0 and flags.get(code, 0) != values[-1]:
            starts.append(code)
            values.append(flags.get(code, 0))

    pool = []
    tables = {name: runs_of(mapping, pool) for name, mapping in (
        ("kLower", lower), ("kUpper", upper), ("kTitle", title), ("kFold", fold),
        ("kCanonical", canonical), ("kCompatibility", compatibility))}

    out = [f"// Generated by engine/make_unicode_tables.py from Debian's unicode-data {version};",
           "// see engine/unicode_tables.h. Not to be edited: the build writes it again.",
           '#include "engine/unicode_tables.h"', "", "namespace engine::unicode_tables {", "",
           f'const char kVersion[] = "{version}";', ""]

    def numbers(name, kind, items, per_line):
        out.append(f"constexpr {kind} {name}[] = {{")
        for i in range(0, len(items), per_line):
            out.append("    " + ",".join(items[i:i + per_line]) + ",")
        out.append("};")

    for name, runs in tables.items():
        numbers(f"{name}Runs", "Run",
                [f"{{{c},{n},{s},{z},{v}}}" for c, n, s, z, v in runs], 8)
        out.append(f"const std::span<const Run> {name}({name}Runs);")
        out.append("")
    numbers("kPoolCodes", "char32_t", [str(c) for c in pool], 16)
    out.append("const std::span<const char32_t> kPool(kPoolCodes);")
    out.append("")
    numbers("kPropertyStartCodes", "char32_t", [str(c) for c in starts], 16)
    out.append("const std::span<const char32_t> kPropertyStarts(kPropertyStartCodes);")
    numbers("kPropertyValueBits", "std::uint16_t", [str(v) for v in values], 16)
    out.append("const std::span<const std::uint16_t> kPropertyValues(kPropertyValueBits);")
    out.append("")
    numbers("kCompositionPairs", "Composition",
            [f"{{{a},{b},{c}}}" for a, b, c in compositions], 8)
    out.append("const std::span<const Composition> kCompositions(kCompositionPairs);")
    out.append("")
    out.append("}  // namespace engine::unicode_tables")
    text = "\n".join(out) + "\n"
    # Written only when it changes, so that a new build step compiles nothing again.
    try:
        with open(output, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(output, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
