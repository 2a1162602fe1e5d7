#!/usr/bin/env python3
"""Writes the game's own small data files: the game's shader list, the
"Interactable" data sheet that tunes the props' shakes, and the layer matrix of
the settings file (which layers ignore which).

    scripts/generate_game_data.py           rewrite the files
    scripts/generate_game_data.py --check   exit 1 if any of them is out of date

Outputs (relative to the repository root):
    Resource/Shader/ShaderList.txt   the game's stage files and shaders, read after the default list
    Resource/Interactable.qdata      seven float keys read by the falling pillar and the vines platform
    Settings.quor                    its CollisionSystem block only; the other blocks are kept as they are

The stage sources (.qvert, .qfrag) beside the list are written by hand.
"""

import pathlib
import re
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


# The collision layers by the names the game gives them (Include/game/GameLayers.h),
# so that a layer's value is said in one place.
LAYER_HEADER = ROOT / "Include" / "game" / "GameLayers.h"


def game_layers():
    pattern = re.compile(r"inline constexpr eColLayer (k\w+) = (0x[0-9A-Fa-f]+)u;")
    return {name: int(value, 16) for name, value in pattern.findall(LAYER_HEADER.read_text())}


# Pairs of layers that ignore each other, both ways; every other pair meets.
LAYER_IGNORES = [
    # The slam rock flies past the hero and its own hit box.
    ("kPlayerLayer", "kFormSkillLayer"),
    ("kHitBoxLayer", "kFormSkillLayer"),
    # The ground check under the hero's feet sees neither the hero nor the enemies.
    ("kPlayerLayer", "kGroundRayLayer"),
    ("kEnemyLayer", "kGroundRayLayer"),
    ("kFlyingLayer", "kGroundRayLayer"),
    ("kEnemyGroundLayer", "kGroundRayLayer"),
    # The enemies' ground is theirs alone: the hero, the living enemies, the
    # enemies' rays and the enemies' ground itself pass through it.
    ("kPlayerLayer", "kEnemyGroundLayer"),
    ("kEnemyLayer", "kEnemyGroundLayer"),
    ("kFlyingLayer", "kEnemyGroundLayer"),
    ("kEnemyRayLayer", "kEnemyGroundLayer"),
    ("kEnemyGroundLayer", "kEnemyGroundLayer"),
    # The enemies' rays never start on an enemy, and look through the hero's hit
    # boxes and the level's trigger zones at the walls and the hero.
    ("kEnemyLayer", "kEnemyRayLayer"),
    ("kFlyingLayer", "kEnemyRayLayer"),
    ("kHitBoxLayer", "kEnemyRayLayer"),
    ("kTriggerZoneLayer", "kEnemyRayLayer"),
]

# A foreground passer counts the characters' bodies that walk behind it: its
# trigger ignores every layer of the game but theirs.
PASSER_IGNORES = [
    "kGroundLayer", "kPassableLayer", "kHitBoxLayer", "kFormSkillLayer", "kForceSkillLayer",
    "kEnemyRayLayer", "kTriggerZoneLayer", "kForegroundPasserLayer", "kGroundRayLayer",
    "kCameraBarrierLayer", "kEnemyGroundLayer",
]
LAYER_IGNORES += [("kForegroundPasserLayer", other) for other in PASSER_IGNORES]


def layer_matrix():
    """The 32 x 32 cells, row i and column j for layer bits i and j: 1 meet, 0 ignore."""
    layers = game_layers()

    def bit(name):
        value = layers[name]
        if value & (value - 1):
            raise ValueError("%s is not a single bit" % name)
        return value.bit_length() - 1

    cells = [[1] * 32 for _ in range(32)]

    def ignore(i, j):
        cells[i][j] = 0
        cells[j][i] = 0

    for a, b in LAYER_IGNORES:
        ignore(bit(a), bit(b))
    return cells


def settings_file():
    """Settings.quor with its CollisionSystem block rewritten as the engine saves it."""
    path = ROOT / "Settings.quor"
    text = path.read_text()
    start, end = "[START_CollisionSystem]\n", "\n[END_CollisionSystem]"
    begin = text.index(start) + len(start)
    values = "".join("%d," % cell for row in layer_matrix() for cell in row)
    return text[:begin] + values + text[text.index(end, begin):]


OUTPUTS = {
    "Resource/Shader/ShaderList.txt": shader_list(),
    "Resource/Interactable.qdata": data_sheet(INTERACTABLE),
    "Settings.quor": settings_file(),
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
