#!/usr/bin/env python3
"""Generates the installation data of the R5 under modules/ (Python 3 standard library only).

    python3 tools/gen-data/gen_data.py [--out DIR]     (DIR defaults to <repo>/modules)

Writes setting/ (hardware definition, key-code table, application settings and their
factory copy, default profile and the ten profiles that start as its copies), i18n/ (three
language files). The skin pictures under img/ come from tools/gen-skins, the sounds from
gen_sounds.sh; the help pages (help/index.html and help/index_<code>.html) are written by hand. The results are committed, so a build
does not run this.
"""
import argparse
import os
import sys

sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import r5_layout as layout  # noqa: E402
import strings as texts  # noqa: E402

MAX_MACRO = 16     # 128-byte slots: 2 KiB of macro memory
MAX_PROFILE = 10
PRODUCT_NAMES = ["R5-UDOROVIV"]  # element N names entry N of the device table
WINDOW_TITLE = "R5-UDOROVIV"
HELP_URL = "file:modules/help/index.html"  # resolved against the program's folder when opened


# ---- INI text as QSettings (IniFormat) writes and reads it ---------------------------

def ini_escape(text):
    """One value, escaped and quoted the way QSettings writes a text."""
    assert not text.startswith("@"), text
    out = []
    needs_quotes = False
    escape_next_hex = False
    for ch in text:
        code = ord(ch)
        if ch in ";,=":
            needs_quotes = True
        if escape_next_hex and ch in "0123456789abcdefABCDEF":
            out.append("\\x%x" % code)
            continue
        escape_next_hex = False
        if ch in "\a\b\f\n\r\t\v":
            out.append({"\a": "\\a", "\b": "\\b", "\f": "\\f", "\n": "\\n", "\r": "\\r",
                        "\t": "\\t", "\v": "\\v"}[ch])
        elif ch in "\"\\":
            out.append("\\" + ch)
        elif code <= 0x1F:
            out.append("\\x%x" % code)
            escape_next_hex = True
        else:
            out.append(ch)
    value = "".join(out)
    if needs_quotes or value.startswith(" ") or value.endswith(" "):
        value = '"' + value + '"'
    return value


def ini_value(value):
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, int):
        return str(value)
    if isinstance(value, (list, tuple)):
        assert len(value) >= 2, "a list of one element would read back as a single value"
        return ", ".join(ini_value(v) for v in value)
    return ini_escape(value)


def write_ini(path, sections):
    """sections: list of (name, [(key, value), ...])."""
    lines = []
    for name, entries in sections:
        if lines:
            lines.append("")
        lines.append("[%s]" % name)
        for key, value in entries:
            lines.append("%s=%s" % (key, ini_value(value)))
    write_text(path, "\n".join(lines) + "\n")


def write_text(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


# ---- setting/ ---------------------------------------------------------------------------

def hw_def():
    entries = [("total_HW", len(layout.KEYS)), ("total_FW", layout.TOTAL_FW)]
    for i, k in enumerate(layout.KEYS, start=1):
        x, y = layout.position(k)
        entries.append((str(i), [x, y, layout.key_type(k), k["label"], k["matrix"], k["usage"]]))
    return [("common", [("kbLayoutType", 0), ("maxMacro", MAX_MACRO), ("maxProfile", MAX_PROFILE)]),
            ("0", entries)]


def key_code_def():
    pairs = sorted((k["usage"], k["name"]) for k in layout.KEYS if k["usage"] != 0)
    pairs += [(code, name) for name, code in layout.MOUSE_BUTTONS]
    return [("common", [("usbStr", [name for _, name in pairs]),
                        ("usbCode", [code for code, _ in pairs])])]


TEXT_COLOURS = [(0, 255, 255), (255, 200, 150), (255, 180, 0), (200, 200, 100),
                (200, 170, 255), (255, 180, 180), (160, 190, 160)]


def language_position(code):
    """Position of a shipped language in the sorted language list of the settings page."""
    names = {"031000": "ENGLISH", "025044": "CHINESE (Simp)", "025208": "CHINESE (Trad)"}
    return sorted(names.values()).index(names[code])


def ap_config():
    positions = [1,      # format version
                 1,      # skin 1
                 0,      # sound on
                 1,      # animations off: a new user sees the whole scene at once
                 language_position("031000"),
                 False,  # no custom background
                 "",     # its picture
                 0]      # normal text size
    for rgb in TEXT_COLOURS:
        positions += list(rgb)
    positions += [0,     # selected text colour
                  7,     # text brightness step
                  HELP_URL]
    assert len(positions) == 32
    entries = [("name", WINDOW_TITLE),
               ("product_name", PRODUCT_NAMES if len(PRODUCT_NAMES) > 1 else PRODUCT_NAMES[0]),
               ("total", len(positions))]
    entries += [(str(i), v) for i, v in enumerate(positions)]
    return [("common", entries)]


PALETTE = [(255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255), (0, 255, 255), (255, 0, 255),
           (255, 255, 255)]


def default_profile():
    # Wave through all palette colours, full brightness, middle speed; backlighting:
    # twinkling at full brightness, middle speed, cycling colours.
    bl0 = 0 | (7 << 5)
    bl1 = 4 | (7 << 3) | (0 << 6)
    led_type = [0x02, 63, 4, 0, 7, bl0, bl1]
    colours = [c for rgb in PALETTE for c in rgb]
    codes = {k["matrix"]: k["usage"] for k in layout.KEYS}
    keys = [(str(m), [codes.get(m, 0) & 0xFF, (codes.get(m, 0) >> 8) & 0xFF])
            for m in range(layout.TOTAL_FW)]
    return [("color", [("color", colours), ("ledType", led_type)]),
            ("keydefine0", keys)]


# ---- i18n/ ------------------------------------------------------------------------------

def language(column):
    strings = texts.all_strings()
    total = max(strings)
    table = [(str(i), strings[i][column] if i in strings else "") for i in range(1, total + 1)]
    messages = [(str(i), row[column]) for i, row in enumerate(texts.MESSAGES)]
    return [("font", [("family", texts.FONTS[column]), ("total", total)]),
            ("language", [("name", texts.OWN_NAMES[column])]),
            ("strings", table),
            ("msg", messages)]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.normpath(os.path.join(here, "..", "..", "modules")))
    # Accepted for older callers: the pictures are drawn by tools/gen-skins now.
    parser.add_argument("--no-pictures", action="store_true", help=argparse.SUPPRESS)
    args = parser.parse_args()
    out = args.out
    setting = os.path.join(out, "setting")

    write_ini(os.path.join(setting, "HWDef.bin"), hw_def())
    write_ini(os.path.join(setting, "KeyCodeDef.bin"), key_code_def())
    write_ini(os.path.join(setting, "apConfigD.bin"), ap_config())
    write_ini(os.path.join(setting, "apConfig.bin"), ap_config())
    write_ini(os.path.join(setting, "pD.bin"), default_profile())
    # The profiles start as copies of the default profile, so that the first run shows the
    # keyboard's own key assignments and lighting instead of empty profiles.
    for n in range(1, MAX_PROFILE + 1):
        write_ini(os.path.join(setting, "p%d.bin" % n), default_profile())
    for column, code in enumerate(texts.CODES):
        write_ini(os.path.join(out, "i18n", "lang_%s.ini" % code), language(column))


if __name__ == "__main__":
    main()
