#!/usr/bin/env python3
"""Writes the game's own small data files: the game's shader list and the
"Interactable" data sheet that tunes the props' shakes.

    scripts/generate_game_data.py           rewrite the files
    scripts/generate_game_data.py --check   exit 1 if any of them is out of date

Outputs (relative to the repository root):
    Resource/Shader/ShaderList.txt   the game's stage files and shaders, read after the default list
    Resource/Interactable.qdata      seven float keys read by the falling pillar and the vines platform

The stage sources (.qvert, .qfrag) beside the list are written by hand.
"""

import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent


def block(name, values):
    return "[START_%s]\n%s\n[END_%s]\n" % (name, "".join(v + "," for v in values), name)


def number(value):
    """As the engine's writer prints a float: six significant digits, %g style."""
    return "%g" % value


# The game's stage files, then each shader with its stages (named by folder and
# file, as stage programs are named).
STAGES = [
    "Material.qvert", "Shear.qvert",
    "HealthBar.qfrag", "Loading.qfrag", "SalamanderDeath.qfrag", "Environment.qfrag",
    "EnemyFlash.qfrag", "PropShake.qfrag", "CheckpointRing.qfrag", "RadialFade.qfrag",
]
SHADERS = [
    ("Health Bar", ["Material.qvert", "HealthBar.qfrag"]),
    ("Loading", ["Material.qvert", "Loading.qfrag"]),
    ("Salamander Death", ["Material.qvert", "SalamanderDeath.qfrag"]),
    ("Environment Shear", ["Shear.qvert", "Environment.qfrag"]),
    ("Enemy Flash", ["Material.qvert", "EnemyFlash.qfrag"]),
    ("Prop Shake", ["Shear.qvert", "PropShake.qfrag"]),
    ("Checkpoint Ring", ["Material.qvert", "CheckpointRing.qfrag"]),
    ("Radial Fade", ["Material.qvert", "RadialFade.qfrag"]),
]


def shader_list():
    out = block("Stages", ['"%s"' % s for s in STAGES])
    for name, stages in SHADERS:
        out += block("Shader", ['"%s"' % name] + ['"Shader/%s"' % s for s in stages])
    return out


# Shake tuning of the props (seconds, world units, shake-clock factor).
INTERACTABLE = [
    ("Falling_Pillar_Intensity", 6.0),
    ("Falling_Pillar_Shake_Duration", 0.35),
    ("Falling_Pillar_Frequency", 12.0),
    ("Falling_Pillar_Fall_Duration", 1.5),
    ("Vines_Intensity", 4.0),
    ("Vines_Shake_Duration", 0.3),
    ("Vines_Frequency", 10.0),
]


def data_sheet(elements):
    """A data sheet of float elements (element type 1), as DataSheet writes it."""
    out = block("_Number Of Elements", [str(len(elements))])
    for i, (name, value) in enumerate(elements):
        out += block("_%d" % i, ["1", '"%s"' % name, number(value)])
    return out


OUTPUTS = {
    "Resource/Shader/ShaderList.txt": shader_list(),
    "Resource/Interactable.qdata": data_sheet(INTERACTABLE),
}


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for relative, text in OUTPUTS.items():
        path = ROOT / relative
        if check:
            if not path.exists() or path.read_text() != text:
                stale.append(relative)
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    for relative in stale:
        print("out of date: %s (run scripts/generate_game_data.py)" % relative)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
