#pragma once
// Downloading an encoded macro into one of the keyboard's macro slots (command 10H).
#include "macro/macro_encoder.h"

#include <QVariant>

#include <optional>

class Hid_Thread;

namespace macro {

enum class DownloadResult {
    Sent,    // handed to the device link, which sends it in the background
    TooLong, // the stream does not fit a slot: nothing was sent, the slot keeps its macro
    NoLink,  // no device link
};

// The slot number of a scene value: the low 8 bits of its integer value (-1 gives 255);
// nothing when the value is not an integer.
std::optional<uchar> slotNumber(const QVariant &macroId);

// Sends the stream's slot block to `slot`. An oversized stream is never cut short: a
// block without its end unit would leave the keyboard playing whatever follows.
DownloadResult downloadStream(Hid_Thread *link, uchar slot, const QList<uchar> &stream);

} // namespace macro
