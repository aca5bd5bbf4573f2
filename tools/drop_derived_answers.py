#!/usr/bin/env python3
"""Drops the written answers of a pack that its matching makes anyway.

Usage: tools/drop_derived_answers.py TOVI PACK_DIR

`tovi check PACK_DIR` warns where a level writes two answers that are the same after the pack's
`[matching]` forms or its folded compare ("paris" beside "Paris" with the lower-case form), and
only where the level still accepts every written answer without the later one. This script runs
that check and takes each such answer out of its `answers = [...]` line in levels.toml; no
other line changes. Run it again after adding levels.
"""

import json
import re
import subprocess
import sys
import tomllib

WARNING = re.compile(r'^levels\.toml:(\d+):\d+: warning: .* writes ".*" and ".*", the same answer '
                     r'after [^;]*; drop "(.*)" from answers$')
ANSWERS = re.compile(r'^(\s*answers\s*=\s*)(\[.*\])(\s*)$')


def toml_string(text):
    # JSON's escapes are TOML's, but for DEL, which TOML escapes and JSON does not.
    return json.dumps(text, ensure_ascii=False).replace("\x7f", "\\u007F")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    tovi, pack = sys.argv[1], sys.argv[2]
    check = subprocess.run([tovi, "check", pack], capture_output=True, text=True)
    dropped = {}  # line number -> the answers to take out of it
    for line in (check.stdout + check.stderr).splitlines():
        match = WARNING.match(line)
        if match:
            dropped.setdefault(int(match.group(1)), []).append(match.group(2))
    if not dropped and check.returncode != 0:
        sys.exit(f"tovi check {pack} failed:\n{check.stdout}{check.stderr}")

    path = f"{pack}/levels.toml"
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for number, answers in sorted(dropped.items()):
        match = ANSWERS.match(lines[number - 1])
        if not match:
            sys.exit(f"{path}:{number}: not an answers = [...] line on its own; edit it by hand")
        written = tomllib.loads("answers = " + match.group(2))["answers"]
        for answer in answers:
            written.remove(answer)
        lines[number - 1] = (match.group(1) + "[" + ", ".join(map(toml_string, written)) + "]" +
                             match.group(3))
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    count = sum(len(answers) for answers in dropped.values())
    print(f"{path}: dropped {count} written answer(s) from {len(dropped)} level(s)")


if __name__ == "__main__":
    main()
