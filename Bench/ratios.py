#!/usr/bin/env python3
"""Runs benchmark programs once and prints, for each engine case, its CPU time over its
baseline's from the same run (below 1.0: the engine is faster).

    python3 Bench/ratios.py build-rel/Bench/FoundationBench build-rel/Bench/MathBench

Pairs are found by name: BM_Pool<Case> against BM_Malloc<Case>, the Matrix4 product
against its plain scalar twin, and the behaviour system's PostUpdate with a marked
behaviour against the same PostUpdate with nothing marked, and the camera shake's frame with a
noise generator built per sample against one generator kept. Extra arguments after "--" go to every
program (for example --benchmark_repetitions=3)."""
import json
import subprocess
import sys

PAIRS = [
    ("BM_Pool", "BM_Malloc"),
    ("Matrix4Product", "ScalarMatrixProduct"),
    ("BM_BehaviourPostUpdateMarkedWhileObjectStays", "BM_BehaviourPostUpdateNothingMarked"),
    ("BM_BehaviourPostUpdateMarkedWithItsObject", "BM_BehaviourPostUpdateNothingMarked"),
    ("BM_CamShakeFreshGenerator", "BM_CamShakeKeptGenerator"),
]


def run(program, extra):
    out = subprocess.run([program, "--benchmark_format=json", *extra], check=True,
                         capture_output=True, text=True).stdout
    return {b["name"]: b["cpu_time"] for b in json.loads(out)["benchmarks"]
            if b.get("run_type", "iteration") == "iteration"}


def main(argv):
    extra = []
    if "--" in argv:
        extra = argv[argv.index("--") + 1:]
        argv = argv[:argv.index("--")]
    for program in argv:
        times = run(program, extra)
        for name, cpu in times.items():
            for engine, baseline in PAIRS:
                if name.startswith(engine):
                    twin = baseline + name[len(engine):] if name != engine else baseline
                    if twin in times:
                        print(f"{name:40s} {cpu / times[twin]:6.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
