#!/usr/bin/env python3
"""Writes the mesh list with its meshes and the default shader list.

    scripts/generate_graphics_data.py           rewrite the files
    scripts/generate_graphics_data.py --check   exit 1 if any of them is out of date

Outputs (relative to the repository root):
    Resource/Meshes/DefaultMeshList.txt  the mesh files the engine loads at start-up
    Resource/Meshes/Quad.qmesh           the unit quad every sprite, pass and composite draws
    Resource/Shader/DefaultShaderList.txt  the stage files and the nine engine shaders

The stage sources (.qvert, .qfrag, .qgeog) beside the list are written by hand.
"""

import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent


def number(value):
    """Plain decimal, as the engine's text reader takes it."""
    text = repr(float(value))
    return text[:-2] if text.endswith(".0") else text


def block(name, values):
    return "[START_%s]\n%s\n[END_%s]\n" % (name, "".join(v + "," for v in values), name)


def mesh_file(vertices, meshes):
    """vertices: (position, normal, uv) triples; meshes: (name, indices)."""
    out = "%d,\n" % len(vertices)
    out += block("Vertices", [number(c) for p, n, t in vertices for c in (*p, *n, *t)])
    for name, indices in meshes:
        out += block("Indices", [str(i) for i in indices])
        out += block("Name", ['"%s"' % name])
    return out


# The unit quad, 1 x 1 around the origin, facing +z. World y grows upwards and image
# rows are uploaded from the top of the picture (v = 0), so v = 0 sits at the top edge,
# y = +0.5: pictures stand upright in the world. The cameras' projection turns y
# round into their surfaces; the final composite, drawing this quad, turns it back.
QUAD = mesh_file(
    [
        ((-0.5, -0.5, 0.0), (0.0, 0.0, 1.0), (0.0, 1.0)),
        ((-0.5, 0.5, 0.0), (0.0, 0.0, 1.0), (0.0, 0.0)),
        ((0.5, 0.5, 0.0), (0.0, 0.0, 1.0), (1.0, 0.0)),
        ((0.5, -0.5, 0.0), (0.0, 0.0, 1.0), (1.0, 1.0)),
    ],
    [("Quad", [0, 1, 2, 0, 2, 3])],
)

MESH_LIST = '"Resource/Meshes/Quad.qmesh",\n'

# Stage files, then each shader with the stage programs it is made of. A program is
# named by the folder holding its file and the file name.
STAGES = [
    "Default.qvert", "Default.qfrag", "Error.qfrag", "Font.qfrag",
    "Collider.qvert", "Collider.qfrag",
    "Composite.qvert", "FinalStage.qfrag",
    "Blur.qvert", "BlurPass.qfrag", "BlurMerge.qfrag",
    "Particle.qvert", "Particle.qgeog", "Particle.qfrag",
    "Trail.qvert", "Trail.qgeog", "Trail.qfrag",
]
SHADERS = [
    ("Default Shader", ["Default.qvert", "Default.qfrag"]),
    ("Error Shader", ["Default.qvert", "Error.qfrag"]),
    ("Font Shader", ["Default.qvert", "Font.qfrag"]),
    ("Collider Shader", ["Collider.qvert", "Collider.qfrag"]),
    ("FinalStage", ["Composite.qvert", "FinalStage.qfrag"]),
    ("Blur Pass", ["Blur.qvert", "BlurPass.qfrag"]),
    ("Blur Merge", ["Blur.qvert", "BlurMerge.qfrag"]),
    ("Default Particle", ["Particle.qvert", "Particle.qgeog", "Particle.qfrag"]),
    ("Def Trail Particle", ["Trail.qvert", "Trail.qgeog", "Trail.qfrag"]),
]


def shader_list():
    out = block("Stages", ['"%s"' % s for s in STAGES])
    for name, stages in SHADERS:
        out += block("Shader", ['"%s"' % name] + ['"Shader/%s"' % s for s in stages])
    return out


OUTPUTS = {
    "Resource/Meshes/DefaultMeshList.txt": MESH_LIST,
    "Resource/Meshes/Quad.qmesh": QUAD,
    "Resource/Shader/DefaultShaderList.txt": shader_list(),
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
        print("out of date: %s (run scripts/generate_graphics_data.py)" % relative)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
