#!/usr/bin/python3
"""Checks that every settings and profile file of a data folder parses and holds lists of
the right lengths: what several programs wrote at the same time is still whole.

    check_data_files.py MODULES_FOLDER
"""
import configparser
import glob
import os
import sys

LENGTHS = {("color", "ledtype"): 7, ("color", "color"): 21}


def ints(value):
    return [int(v.strip()) for v in value.strip().strip('"').split(",")]


def check_profile(path):
    ini = configparser.ConfigParser(interpolation=None, strict=True)
    ini.read(path, encoding="utf-8")
    for (section, key), length in LENGTHS.items():
        if ini.has_option(section, key) and len(ints(ini.get(section, key))) != length:
            return "%s/%s is not %d values" % (section, key, length)
    for section in ini.sections():
        if section.startswith("keydefine"):
            for key, value in ini.items(section):
                if len(ints(value)) != 2:
                    return "%s/%s is not a pair" % (section, key)
        if section == "userPicture":
            for key, value in ini.items(section):
                if len(ints(value)) != 512:
                    return "userPicture/%s is not 512 values" % key
    return None


def main():
    folder = sys.argv[1]
    problems = []
    for path in sorted(glob.glob(os.path.join(folder, "setting", "*.bin"))):
        try:
            why = check_profile(path)
        except (configparser.Error, ValueError) as error:
            why = str(error).splitlines()[0]
        if why:
            problems.append("%s: %s" % (os.path.basename(path), why))
    leftovers = [n for n in os.listdir(os.path.join(folder, "setting")) if n.startswith(".") and ".bin." in n]
    problems += ["temporary file left: " + n for n in leftovers]
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
