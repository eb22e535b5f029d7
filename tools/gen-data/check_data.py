#!/usr/bin/env python3
"""Checks that the committed installation data is what gen_data.py makes.

    python3 tools/gen-data/check_data.py [MODULES]

Generates into a temporary folder and compares every generated file with MODULES
(default <repo>/modules) byte for byte. Exit status 0 when all match.
"""
import filecmp
import os
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
modules = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(os.path.join(here, "..", "..", "modules"))

with tempfile.TemporaryDirectory() as out:
    subprocess.check_call([sys.executable, os.path.join(here, "gen_data.py"), "--out", out])
    generated = sorted(os.path.relpath(os.path.join(root, f), out)
                       for root, _, files in os.walk(out) for f in files)
    stale = [rel for rel in generated
             if not os.path.isfile(os.path.join(modules, rel))
             or not filecmp.cmp(os.path.join(out, rel), os.path.join(modules, rel), shallow=False)]
    for rel in stale:
        print("differs from the generator: modules/" + rel)
    print("%d passed, %d failed" % (len(generated) - len(stale), len(stale)))
    sys.exit(1 if stale else 0)
