#!/usr/bin/env python3
"""Draws the skin pictures under modules/img with the r5-gen-skins tool.

    python3 tools/gen-skins/gen_skins.py --tool BUILD/tools/gen-skins/r5-gen-skins [--out DIR]

DIR defaults to <repo>/modules/img. The picture list is tools/gen-skins/pictures.txt; the key
pictures take their sizes from the on-screen keyboard layout (tools/gen-data/r5_layout.py).
"""
import argparse
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "gen-data"))
import r5_layout as layout  # noqa: E402


def key_sizes():
    """{type: (width, height)} of every key picture of the layout."""
    sizes = {}
    for (width, height), kind in layout.KEY_TYPES.items():
        sizes[kind] = layout.picture_size(width, height == 2)
    return sizes


def generate(tool, out):
    args = [tool, "--pictures", os.path.join(here, "pictures.txt"), "--out", out]
    for kind, (w, h) in sorted(key_sizes().items()):
        args += ["--key", "%d=%dx%d" % (kind, w, h)]
    subprocess.check_call(args, stdout=subprocess.DEVNULL)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tool", required=True, help="the built r5-gen-skins")
    parser.add_argument("--out", default=os.path.normpath(os.path.join(here, "..", "..", "modules", "img")))
    args = parser.parse_args()
    generate(args.tool, args.out)


if __name__ == "__main__":
    main()
