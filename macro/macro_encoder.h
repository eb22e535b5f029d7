#pragma once
// Action lines (what the macro page edits and the macro files keep) into the keyboard's
// macro format: a stream of 16-bit events, and the 128-byte block one macro slot holds.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>

namespace macro {

// Command fields of an action line: the command in brackets, right-aligned in exactly
// ten characters, after the value.
inline constexpr int kCommandWidth = 10;
inline const QString kDownCommand = QStringLiteral("    [Down]");
inline const QString kUpCommand = QStringLiteral("      [Up]");
inline const QString kDelayCommand = QStringLiteral("   [Delay]");

// A keyboard macro slot holds this many bytes, start and end units included.
inline constexpr int kSlotBytes = 128;
using SlotBuffer = std::array<uchar, kSlotBytes>;

// The largest delay count a stream can carry (16 bits, in 10 ms units); longer delays
// are clamped to it rather than wrapping round to a short one.
inline constexpr int kMaxDelayUnits = 0xFFFF;

// Encodes the lines, in order, into an event stream (high byte first):
//   00 01 start, 01 kk press, 81 kk release, 7F 00 hh ll delay of hhll x 10 ms, 00 00 end.
// Lines with an unknown command, a key name the map lacks (or maps to 0), or a delay
// that is 0, negative or not a number leave no trace; a delay beyond the largest count,
// however many digits it has, is capped to that count. Never fails.
QList<uchar> macroIncode(const QStringList &lines, const QMap<QString, uchar> &keyNameMap);

// The slot block of a stream: zero-filled, every two-byte pair exchanged (so the block
// reads as little-endian 16-bit words). False, with the buffer all zeros, when the
// stream does not fit.
bool toSlotBuffer(const QList<uchar> &stream, SlotBuffer &buffer);

} // namespace macro
