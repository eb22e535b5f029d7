#pragma once
// Profile files as r5ctl reads and writes them: the same INI keys the program keeps
// (color/ledType, color/color, keydefine0/<m>, userPicture/<n>), checked strictly, since
// what is read here goes to the keyboard.
#include "cli/cli_args.h"
#include "store/device_values.h"

#include <QString>

#include <array>
#include <optional>

namespace cli {

struct ProfileContent {
    std::optional<std::array<uchar, 7>> ledType;
    std::optional<QVariantList> palette;   // 21 values 0 .. 255
    std::optional<QVariantList> keyMatrix; // 256 values: low, high byte per position
    std::array<std::optional<QVariantList>, store::kPictures> pictures; // 512 values each

    bool isEmpty() const;
};

// Reads a profile file. Every value present must be a whole number 0 .. 255 and every
// list its full length; key positions that a file leaves out are 0 (no key), as the
// program reads them. kBadFile (with *message) for a missing, unreadable or malformed
// file, or one that holds none of these settings.
Exit readProfileFile(const QString &path, ProfileContent *out, QString *message);

// Writes content to path through a temporary file beside it, renamed into place only
// once complete: a failure leaves an existing file as it was. kCannotWrite on failure.
Exit writeProfileFile(const QString &path, const ProfileContent &content, QString *message);

} // namespace cli
