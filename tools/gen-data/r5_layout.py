"""The R5 keyboard as this program describes it: keys, positions, matrix slots, USB codes.

A full-size ANSI keyboard (104 keys) plus the Fn key, 105 keys in all. Positions are in
key units (1 u = 32 px on the on-screen keyboard); the board is 23 u wide and 6.5 u high,
which fits the 738 x 250 model area of the colour and key pages.

Matrix slots (0 .. 127) follow the physical rows where they can; the slots that the
lighting preview's fixed scripts walk are placed so that both scripts trace a spiral that
ends at the middle of the board (slots 41, 42, 57, 58 = P, [, ;, ').
"""

UNIT = 32          # pixels per key unit
GAP = 2            # pixels between two key pictures
ORIGIN_X = 2       # model area offset of the board
ORIGIN_Y = 22
TOTAL_FW = 128     # key-matrix slots of the firmware
FN_MATRIX = 89     # the Fn key: no USB code, cannot be remapped

# (label, name, usage, x in u, row, width in u, matrix, tall)
# row: 0 function row at y 0, rows 1 .. 5 at y 1.5 .. 5.5 (u)
ROW_Y = {0: 0.0, 1: 1.5, 2: 2.5, 3: 3.5, 4: 4.5, 5: 5.5}

KEYS = []


def key(label, name, usage, x, row, width, matrix, tall=False):
    KEYS.append(dict(label=label, name=name, usage=usage, x=x, row=row, width=width,
                     matrix=matrix, tall=tall))


# Row 0: Esc, F1 .. F12, PrtSc, ScrLk, Pause (slots 0 .. 15)
key("Esc", "Esc", 0x29, 0, 0, 1, 0)
for i in range(12):
    group = i // 4
    key("F%d" % (i + 1), "F%d" % (i + 1), 0x3A + i, 2 + i + group * 0.5, 0, 1, 1 + i)
key("PrtSc", "PrtSc", 0x46, 15.5, 0, 1, 13)
key("ScrLk", "ScrLk", 0x47, 16.5, 0, 1, 14)
key("Pause", "Pause", 0x48, 17.5, 0, 1, 15)

# Row 1: ` 1 .. 0 - = Backspace, Ins Home PgUp, NumLock / * -
key("`", "`", 0x35, 0, 1, 1, 96)
for i in range(9):
    key(str(i + 1), str(i + 1), 0x1E + i, 1 + i, 1, 1, 16 + i)
key("0", "0", 0x27, 10, 1, 1, 25)
key("-", "-", 0x2D, 11, 1, 1, 26)
key("=", "=", 0x2E, 12, 1, 1, 27)
key("Backspace", "Backspace", 0x2A, 13, 1, 2, 28)
key("Ins", "Insert", 0x49, 15.5, 1, 1, 29)
key("Home", "Home", 0x4A, 16.5, 1, 1, 30)
key("PgUp", "PgUp", 0x4B, 17.5, 1, 1, 31)
key("Num", "NumLock", 0x53, 19, 1, 1, 98)
key("/", "Num /", 0x54, 20, 1, 1, 99)
key("*", "Num *", 0x55, 21, 1, 1, 101)
key("-", "Num -", 0x56, 22, 1, 1, 102)

# Row 2: Tab Q .. P [ ] \, Del End PgDn, 7 8 9 +
key("Tab", "Tab", 0x2B, 0, 2, 1.5, 97)
for i, (ch, usage) in enumerate(zip("QWERTYUIOP", [0x14, 0x1A, 0x08, 0x15, 0x17, 0x1C, 0x18, 0x0C, 0x12, 0x13])):
    key(ch, ch, usage, 1.5 + i, 2, 1, 32 + i)
key("[", "[", 0x2F, 11.5, 2, 1, 42)
key("]", "]", 0x30, 12.5, 2, 1, 43)
key("\\", "\\", 0x31, 13.5, 2, 1.5, 44)
key("Del", "Delete", 0x4C, 15.5, 2, 1, 45)
key("End", "End", 0x4D, 16.5, 2, 1, 46)
key("PgDn", "PgDn", 0x4E, 17.5, 2, 1, 47)
key("7", "Num 7", 0x5F, 19, 2, 1, 103)
key("8", "Num 8", 0x60, 20, 2, 1, 104)
key("9", "Num 9", 0x61, 21, 2, 1, 105)
key("+", "Num +", 0x57, 22, 2, 1, 106, tall=True)

# Row 3: Caps A .. L ; ' Enter, 4 5 6
key("Caps", "CapsLock", 0x39, 0, 3, 1.75, 60)
for i, (ch, usage) in enumerate(zip("ASDFGHJKL", [0x04, 0x16, 0x07, 0x09, 0x0A, 0x0B, 0x0D, 0x0E, 0x0F])):
    key(ch, ch, usage, 1.75 + i, 3, 1, 48 + i)
key(";", ";", 0x33, 10.75, 3, 1, 57)
key("'", "'", 0x34, 11.75, 3, 1, 58)
key("Enter", "Enter", 0x28, 12.75, 3, 2.25, 59)
key("4", "Num 4", 0x5C, 19, 3, 1, 61)
key("5", "Num 5", 0x5D, 20, 3, 1, 62)
key("6", "Num 6", 0x5E, 21, 3, 1, 63)

# Row 4: LShift Z .. / RShift, Up, 1 2 3 Enter
key("Shift", "LShift", 0xE1, 0, 4, 2.25, 75)
for i, (ch, usage) in enumerate(zip("ZXCVBNM", [0x1D, 0x1B, 0x06, 0x19, 0x05, 0x11, 0x10])):
    key(ch, ch, usage, 2.25 + i, 4, 1, 64 + i)
key(",", ",", 0x36, 9.25, 4, 1, 71)
key(".", ".", 0x37, 10.25, 4, 1, 72)
key("/", "/", 0x38, 11.25, 4, 1, 73)
key("Shift", "RShift", 0xE5, 12.25, 4, 2.75, 74)
key("\u2191", "Up", 0x52, 16.5, 4, 1, 76)
key("1", "Num 1", 0x59, 19, 4, 1, 77)
key("2", "Num 2", 0x5A, 20, 4, 1, 78)
key("3", "Num 3", 0x5B, 21, 4, 1, 107)
key("Enter", "Num Enter", 0x58, 22, 4, 1, 115, tall=True)

# Row 5: LCtrl LWin LAlt Space RAlt RWin Fn Menu RCtrl, Left Down Right, 0 .
key("Ctrl", "LCtrl", 0xE0, 0, 5, 1.25, 80)
key("Win", "LWin", 0xE3, 1.25, 5, 1.25, 81)
key("Alt", "LAlt", 0xE2, 2.5, 5, 1.25, 82)
key("Space", "Space", 0x2C, 3.75, 5, 6.25, 83)
key("Alt", "RAlt", 0xE6, 10, 5, 1, 84)
key("Win", "RWin", 0xE7, 11, 5, 1, 88)
key("Fn", "Fn", 0x00, 12, 5, 1, FN_MATRIX)
key("Menu", "Menu", 0x65, 13, 5, 1, 90)
key("Ctrl", "RCtrl", 0xE4, 14, 5, 1, 91)
key("\u2190", "Left", 0x50, 15.5, 5, 1, 94)
key("\u2193", "Down", 0x51, 16.5, 5, 1, 95)
key("\u2192", "Right", 0x4F, 17.5, 5, 1, 79)
key("0", "Num 0", 0x62, 19, 5, 2, 100)
key(".", "Num .", 0x63, 21, 5, 1, 109)

# Mouse buttons as the input hooks report them; macros name them with these names.
MOUSE_BUTTONS = [("MS-L", 0xF0), ("MS-R", 0xF1), ("MS-M", 0xF2), ("MS-B4", 0xF3), ("MS-B5", 0xF4)]

# Picture types: "k<type>-0.png" / "-1.png" of a skin's model_kb folder, by size in units.
KEY_TYPES = {  # (width in u, height in u) -> type
    (1, 1): 1, (1.25, 1): 2, (1.5, 1): 3, (1.75, 1): 4, (2, 1): 5,
    (2.25, 1): 6, (2.75, 1): 7, (6.25, 1): 8, (1, 2): 9,
}


def px(units):
    return int(round(units * UNIT))


def picture_size(width, tall):
    return px(width) - GAP, px(2 if tall else 1) - GAP


def key_type(k):
    return KEY_TYPES[(k["width"], 2 if k["tall"] else 1)]


def position(k):
    return ORIGIN_X + px(k["x"]), ORIGIN_Y + px(ROW_Y[k["row"]])


def check():
    matrices = [k["matrix"] for k in KEYS]
    assert len(KEYS) == 105, len(KEYS)
    assert len(set(matrices)) == len(matrices), "matrix ids must be unique"
    assert all(0 <= m < TOTAL_FW for m in matrices)
    names = [k["name"] for k in KEYS]
    assert len(set(names)) == len(names), "key names must be unique"
    for k in KEYS:
        x, y = position(k)
        w, h = picture_size(k["width"], k["tall"])
        assert 0 <= x and x + w <= 738 and 0 <= y and y + h <= 250, k


check()
