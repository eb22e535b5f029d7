#pragma once
// The keyboard settings a profile file holds, in the one format every program uses: the
// window's current profile, the profiles r5ctl records and applies, and exported .pf files.
//
//   color/ledType      7 values: type, brightness, speed, direction, color, bl0, bl1
//   color/color        21 values: R, G, B of palette colours 0 .. 6 (0 .. 255)
//   keydefine<L>/<m>   2 values: low and high byte of the key code of matrix position m
//   userPicture/<n>    512 values: option, R, G, B of each of 128 positions (n = 0 .. 4)
#include "store/device_values.h"

#include <QString>
#include <QVariantList>

#include <array>
#include <optional>

namespace store {

namespace profile_keys {
inline QString ledType() { return QStringLiteral("color/ledType"); }
inline QString palette() { return QStringLiteral("color/color"); }
inline QString keyDefine(int layout, int position) { return QStringLiteral("keydefine%1/%2").arg(layout).arg(position); }
inline QString userPicture(int n) { return QStringLiteral("userPicture/%1").arg(n); }
} // namespace profile_keys

struct ProfileContent {
    std::optional<std::array<uchar, 7>> ledType;
    std::optional<QVariantList> palette;   // 21 values 0 .. 255
    std::optional<QVariantList> keyMatrix; // 256 values: low, high byte per position
    std::array<std::optional<QVariantList>, kPictures> pictures; // 512 values each

    bool isEmpty() const;
};

// Reads a profile file for the keyboard, strictly: every value present must be a whole
// number 0 .. 255 and every list its full length; key positions a file leaves out are 0
// (no key), as the program reads them. False with *message for a missing, unreadable or
// malformed file, or one that holds none of these settings. Key assignments are those of
// layout 0, the layout the program uses once it has found the keyboard.
bool readProfileContent(const QString &path, ProfileContent *out, QString *message);

// Writes content as the whole file at path (an export): nothing of an earlier file stays.
bool writeProfileContent(const QString &path, const ProfileContent &content, QString *message);

// Records content in a profile file of the data folder, as the window records what it
// sends: only the settings content holds are written, every other key of the file stays.
bool recordProfileContent(const QString &path, const ProfileContent &content, QString *message);

} // namespace store
