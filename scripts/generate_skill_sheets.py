#!/usr/bin/env python3
"""Writes the hero's two skill sheets, Resource/Force_Skills.qdata and
Resource/Form_Skills.qdata: the stamina cost, damage and knock-back of each skill,
as float elements in the data sheet format (element count, then one block per
element: type 1 for float, the quoted name, the value).

Whole numbers only, so the text is the same as the engine's own writer gives.
    python3 scripts/generate_skill_sheets.py          # writes the files
    python3 scripts/generate_skill_sheets.py --check  # fails when they differ
"""
import os
import sys

RESOURCE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Resource"))

SHEETS = {
    "Force_Skills.qdata": [
        ("Blast_Cost", 25),
        ("Blast_Damage", 30),
        ("Blast_Knockback", 8),
        ("Flame_Damage", 5),
        ("Flame_Knockback", 2),
    ],
    "Form_Skills.qdata": [
        ("Slam_Cost", 30),
        ("Slam_Damage", 40),
        ("Slam_Knockback", 10),
        ("Slam_Launch_Force", 12),
    ],
}

FLOAT_TYPE = 1


def sheet_text(elements):
    lines = ["[START__Number Of Elements]", "%d," % len(elements), "[END__Number Of Elements]"]
    for i, (name, value) in enumerate(elements):
        lines += ["[START__%d]" % i, '%d,"%s",%d,' % (FLOAT_TYPE, name, value), "[END__%d]" % i]
    return "\n".join(lines) + "\n"


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for file_name, elements in sorted(SHEETS.items()):
        path = os.path.join(RESOURCE, file_name)
        text = sheet_text(elements)
        if check:
            try:
                with open(path, "r", newline="") as existing:
                    if existing.read() != text:
                        stale.append(path)
            except OSError:
                stale.append(path)
        else:
            with open(path, "w", newline="") as out:
                out.write(text)
    if stale:
        print("out of date (run scripts/generate_skill_sheets.py): " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
