#!/usr/bin/env python3
"""Writes a copy of a level pack with every category filled to its page limit (twenty levels a
page: 58 pages for category 18, "Aevel", 13 for the others), for bench/run's `tovi check` figures. The
added levels repeat the category's own, each question marked with its copy's number.

    bench/make_full_pack.py SOURCE_PACK DESTINATION
"""
import re
import shutil
import sys

source, destination = sys.argv[1], sys.argv[2]
shutil.copytree(source, destination, dirs_exist_ok=True)
text = open(f"{source}/levels.toml", encoding="utf-8").read()
parts = re.split(r"(?m)^(?=\[\[category\]\]\s*$)", text)
out = [parts[0]]
for part in parts[1:]:
    prefix = re.search(r'(?m)^prefix = "(.*)"$', part).group(1)
    limit = 20 * (58 if prefix == "Aevel" else 13)
    head, *levels = re.split(r"(?m)^(?=\[\[category\.level\]\]\s*$)", part)
    filled = list(levels)
    copy = 0
    while levels and len(filled) < limit:
        copy += 1
        for level in levels:
            if len(filled) == limit:
                break
            filled.append(re.sub(r'(?m)^question = "(.*)"$',
                                 lambda m: f'question = "{m.group(1)} ({copy + 1})"', level, 1))
    out.append(head + "".join(l if l.endswith("\n") else l + "\n" for l in filled))
open(f"{destination}/levels.toml", "w", encoding="utf-8").write("".join(out))
