#include "store/device_values.h"

#include "store/ini_values.h"

namespace store {

KeyMatrix keyMatrixFromList(const QVariantList &src256)
{
    KeyMatrix out{};
    for (int j = 0; j < int(out.size()); ++j)
        out[j] = static_cast<uchar>(ini::intAt(src256, j) & 0xFF);
    return out;
}

SevenColorBlock sevenColorBlock(const QVariantList &src21)
{
    SevenColorBlock out{};
    for (int i = 0; i < kPaletteValues; ++i)
        out[i] = toKeyboardColor(ini::intAt(src21, i));
    return out;
}

PicturePlanes picturePlanes(const QVariantList &src512)
{
    PicturePlanes out{};
    for (int p = 0; p < kMatrixPositions; ++p) {
        out[0][p] = static_cast<uchar>(ini::intAt(src512, 4 * p) & 0xFF);
        for (int c = 1; c < 4; ++c)
            out[c][p] = toKeyboardColor(ini::intAt(src512, 4 * p + c));
    }
    return out;
}

QVariantList paletteFromBlock(const SevenColorBlock &block)
{
    QVariantList out;
    for (int i = 0; i < kPaletteValues; ++i)
        out.append(toSceneColor(block[i]));
    return out;
}

QVariantList pictureFromPlanes(const PicturePlanes &planes)
{
    QVariantList out;
    out.reserve(kPictureValues);
    for (int p = 0; p < kMatrixPositions; ++p) {
        out.append(int(planes[0][p]));
        for (int c = 1; c < 4; ++c)
            out.append(toSceneColor(planes[c][p]));
    }
    return out;
}

QVariantList keyPairAt(const KeyMatrix &matrix, int position)
{
    if (position < 0 || position >= kMatrixPositions)
        return {};
    return {int(matrix[2 * position]), int(matrix[2 * position + 1])};
}

} // namespace store
