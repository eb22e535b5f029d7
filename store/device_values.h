#pragma once
// The keyboard's setting buffers and the profile values they come from and go to. The
// profiles keep the scene's values (colours 0 to 255, key codes as low and high byte);
// the keyboard takes colours 0 to 63 and fixed-size byte blocks.
#include <QVariantList>

#include <array>

namespace store {

using KeyMatrix = std::array<uchar, 256>;      // key codes, low byte first, positions 0 .. 127
using SevenColorBlock = std::array<uchar, 64>; // R, G, B of palette colours 0 .. 6, then zeros
using PicturePlane = std::array<uchar, 128>;   // one byte per key-matrix position
using PicturePlanes = std::array<PicturePlane, 4>; // option bytes, red, green, blue

inline constexpr int kMatrixPositions = 128;
inline constexpr int kPaletteValues = 21;
inline constexpr int kLedTypeValues = 7;
inline constexpr int kPictureValues = 512;
inline constexpr int kPictures = 5;

// Scene colour (0 to 255) to the keyboard's (0 to 63), and back.
inline uchar toKeyboardColor(qint64 sceneValue) { return static_cast<uchar>((sceneValue / 4) & 0xFF); }
inline int toSceneColor(uchar keyboardValue) { return int(keyboardValue) * 4; }

// Byte j = low 8 bits of element j; missing elements are 0.
KeyMatrix keyMatrixFromList(const QVariantList &src256);
// Byte i = element i / 4 for i below 21, zeros after; missing elements are 0.
SevenColorBlock sevenColorBlock(const QVariantList &src21);
// Planes of a 512-value picture (option, R, G, B per position); missing elements are 0.
PicturePlanes picturePlanes(const QVariantList &src512);

// The keyboard's blocks as profile values: the 21 palette values x 4; the picture as 512
// values (option as is, colours x 4); the key matrix as 128 pairs [low, high].
QVariantList paletteFromBlock(const SevenColorBlock &block);
QVariantList pictureFromPlanes(const PicturePlanes &planes);
QVariantList keyPairAt(const KeyMatrix &matrix, int position);

} // namespace store
