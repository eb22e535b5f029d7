#pragma once
// The hardware definition file (HWDef.bin): the keyboard model's limits and, per layout,
// the keys of the on-screen keyboard.
#include <QString>
#include <QVariantList>

struct HwLimits {
    uchar kbLayoutType = 0;
    uchar maxMacro = 0;
    uchar maxProfile = 0;
};

// The limits of section common: kbLayoutType kept in 8 bits, maxMacro at most 255,
// maxProfile at most 10. Missing file, missing key or a text that is not an unsigned
// decimal number give 0.
HwLimits readHwLimits(const QString &hwDefPath);

namespace store {

// The hardware definition list of one layout section: [N, M, then six values per key
// entry: x, y, keyType, name, matrix, keyCode], M = total_FW. Entry lines 1 .. total_HW that
// exist are returned in number order and N counts them (missing lines are left out rather
// than turned into keys on slot 0); missing elements of a short entry read as 0, a missing
// label as "". total_HW of 0 or less gives [total_HW, M]. The file is read at every call.
QVariantList loadHWDef(const QString &hwDefPath, uchar layout);

} // namespace store
