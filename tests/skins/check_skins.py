#!/usr/bin/env python3
"""Checks the skin pictures under MODULES/img.

    python3 tests/skins/check_skins.py --tool BUILD/tools/gen-skins/r5-gen-skins
        --near BUILD/tests/skins/png_near [--modules DIR]

1. Regenerates both skins into a temporary folder and compares every file with the committed
   one: byte for byte, or where the bytes differ, pixel by pixel to one level per channel
   (png_near: Qt's painter rounds some blends one level apart on other processors); a
   committed picture the generator does not make is stale.
2. Every picture of tools/gen-skins/pictures.txt exists in both skins at its size, and its
   @2x twin at twice that size.
3. Every key type that modules/setting/HWDef.bin uses has both key pictures, 1x and @2x.
4. The generator refuses a picture list it cannot draw instead of skipping lines.
5. The scene draws frames in each skin's accent as its pictures have it: the accents of
   Scene.qml's skin table are those of tools/gen-skins/palette.cpp, skin by skin.
Exit status 0 when all hold.
"""
import argparse
import filecmp
import os
import struct
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
here = os.path.dirname(os.path.abspath(__file__))
repo = os.path.normpath(os.path.join(here, "..", ".."))
sys.path.insert(0, os.path.join(repo, "tools", "gen-skins"))
import gen_skins  # noqa: E402

SKINS = ("skin1", "skin2")
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def png_size(path):
    """(width, height) from the PNG header, or None when the file is no PNG."""
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def twin(rel):
    return rel[:-4] + "@2x.png"


def files_under(root):
    return sorted(os.path.relpath(os.path.join(d, f), root)
                  for d, _, names in os.walk(root) for f in names)


def same_picture(near, made, committed):
    if filecmp.cmp(made, committed, shallow=False):
        return True
    return subprocess.run([near, made, committed], stdout=subprocess.DEVNULL).returncode == 0


def check_generated(tool, near, img):
    with tempfile.TemporaryDirectory() as out:
        gen_skins.generate(tool, out)
        made = files_under(out)
        if not made:
            fail("the generator wrote nothing")
        for rel in made:
            committed = os.path.join(img, rel)
            if not os.path.isfile(committed):
                fail("missing, run tools/gen-skins/gen_skins.py: modules/img/" + rel)
            elif not same_picture(near, os.path.join(out, rel), committed):
                fail("differs from the generator: modules/img/" + rel)
        made = set(made)
        for skin in SKINS:
            for rel in files_under(os.path.join(img, skin)):
                rel = os.path.join(skin, rel)
                if rel not in made:
                    fail("not made by the generator (stale?): modules/img/" + rel)
        return len(made)


def check_size(img, skin, rel, size):
    for name, expected in ((rel, size), (twin(rel), (2 * size[0], 2 * size[1]))):
        path = os.path.join(img, skin, name)
        if not os.path.isfile(path):
            fail("missing: %s/%s" % (skin, name))
            continue
        actual = png_size(path)
        if actual != expected:
            fail("%s/%s is %s, expected %dx%d" % (skin, name, actual, expected[0], expected[1]))


def picture_list():
    entries = []
    with open(os.path.join(repo, "tools", "gen-skins", "pictures.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            path, w, h = line.split()[:3]
            entries.append((path, (int(w), int(h))))
    return entries


def key_types(hwdef):
    """Key picture types of every layout of the hardware definition (0 = no picture)."""
    types = set()
    section = None
    with open(hwdef, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line.startswith("["):
                section = line[1:-1]
            elif "=" in line and section not in (None, "common"):
                key, value = line.split("=", 1)
                if key.isdigit():
                    types.add(int(value.split(",", 3)[2]))  # x, y, type, label, ...
    types.discard(0)
    return types


def check_key_pictures(img, hwdef):
    types = key_types(hwdef)
    if not types:
        fail("no key types found in " + hwdef)
    for skin in SKINS:
        for kind in sorted(types):
            rel0 = "model_kb/k%d-0.png" % kind
            rel1 = "model_kb/k%d-1.png" % kind
            size = png_size(os.path.join(img, skin, rel0)) if os.path.isfile(os.path.join(img, skin, rel0)) else None
            if size is None:
                fail("missing or broken: %s/%s" % (skin, rel0))
                continue
            # The frame picture lies exactly over the cap.
            check_size(img, skin, rel0, size)
            check_size(img, skin, rel1, size)
    return len(types)


def check_refusals(tool):
    cases = [
        ("a picture without a drawing", "common/noSuchPicture.png 10 10 what\n"),
        ("a size that is no number", "common/slider.png wide 23\n"),
        ("a missing height", "common/slider.png 151\n"),
        ("a path leaving the skin folder", "../escape.png 10 10\n"),
        ("a picture listed twice", "common/line.png 151 2\ncommon/line.png 151 2\n"),
    ]
    with tempfile.TemporaryDirectory() as tmp:
        for what, text in cases:
            listing = os.path.join(tmp, "pictures.txt")
            with open(listing, "w", encoding="utf-8") as f:
                f.write("# a comment\n" + text)
            out = os.path.join(tmp, "out")
            result = subprocess.run([tool, "--pictures", listing, "--out", out, "--skin", "1"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            if result.returncode == 0:
                fail("the generator accepted " + what)
            elif "r5-gen-skins:" not in result.stderr:
                fail("no message for %s: %r" % (what, result.stderr))
            if what == "a path leaving the skin folder" and os.path.exists(os.path.join(tmp, "escape.png")):
                fail("the generator wrote outside its folder")


def palette_accents():
    """{skin number: "#rrggbb"} from the generator's palettes."""
    import re
    with open(os.path.join(repo, "tools", "gen-skins", "palette.cpp"), encoding="utf-8") as f:
        text = f.read()
    accents = {}
    for m in re.finditer(r"case (\d+):(.*?)break;", text, re.S):
        a = re.search(r'p\.accent = QColor\("(#[0-9a-fA-F]{6})"\)', m.group(2))
        if a:
            accents[int(m.group(1))] = a.group(1).lower()
    return accents


def scene_accents(modules_qml):
    """The accents of Scene.qml's skin table, skin 1 first, as "#rrggbb"."""
    import re
    with open(os.path.join(modules_qml, "common", "Scene.qml"), encoding="utf-8") as f:
        text = f.read()
    table = re.search(r"skinLooks: \[(.*?)\n\s*\]", text, re.S)
    if not table:
        return None
    return [a.lower()[-6:] for a in re.findall(r'accent: "#([0-9a-fA-F]{8})"', table.group(1))]


def check_accents():
    pictures = palette_accents()
    scene = scene_accents(os.path.join(repo, "resources", "modules", "qml"))
    if not pictures:
        fail("no accents found in tools/gen-skins/palette.cpp")
    if scene is None:
        fail("no skin table (skinLooks) in Scene.qml")
        return
    if len(scene) != len(pictures):
        fail("Scene.qml has %d skin accents, the generator %d skins" % (len(scene), len(pictures)))
    for n, accent in sorted(pictures.items()):
        if n - 1 < len(scene) and "#" + scene[n - 1] != accent:
            fail("skin %d: Scene.qml's accent #%s is not the pictures' %s" % (n, scene[n - 1], accent))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tool", required=True)
    parser.add_argument("--near", required=True)
    parser.add_argument("--modules", default=os.path.join(repo, "modules"))
    args = parser.parse_args()
    img = os.path.join(args.modules, "img")

    made = check_generated(args.tool, args.near, img)
    entries = picture_list()
    for skin in SKINS:
        for rel, size in entries:
            check_size(img, skin, rel, size)
    types = check_key_pictures(img, os.path.join(args.modules, "setting", "HWDef.bin"))
    check_refusals(args.tool)
    check_accents()
    print("%d files compared, %d listed pictures, %d key types; %d failures"
          % (made, len(entries), types, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
