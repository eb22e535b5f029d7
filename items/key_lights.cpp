#include "items/key_lights.h"

#include <QColor>

#include <cmath>

namespace {

// As the script rounds (half up), then kept within 0..255; NaN and missing values are 0.
int channel(const QList<double> &values, qsizetype i)
{
    if (i >= values.size())
        return 0;
    const double v = std::floor(values[i] + 0.5);
    if (!(v > 0))
        return 0;
    return v >= 255 ? 255 : int(v);
}

int faceChannel(const QList<int> &rgb, qsizetype i)
{
    return i < rgb.size() ? qBound(0, rgb[i], 255) : 0;
}

} // namespace

KeyLights::KeyLights(QObject *parent) : QObject(parent) {}

void KeyLights::setFaces(const QList<QObject *> &faces)
{
    m_faces.clear();
    m_faces.reserve(faces.size());
    for (QObject *face : faces)
        m_faces.append(qobject_cast<KeyFace *>(face));
    m_last.assign(size_t(m_faces.size()), -1);
}

void KeyLights::invalidate()
{
    std::fill(m_last.begin(), m_last.end(), -1);
}

void KeyLights::paint(const QList<double> &r, const QList<double> &g, const QList<double> &b,
                      const QList<double> &a, const QList<int> &faceRgb)
{
    const double f0 = faceChannel(faceRgb, 0), f1 = faceChannel(faceRgb, 1), f2 = faceChannel(faceRgb, 2);
    for (qsizetype i = 0; i < m_faces.size(); ++i) {
        KeyFace *face = m_faces[i];
        if (!face)
            continue;
        const int alpha = channel(a, i);
        const int red = channel(r, i), green = channel(g, i), blue = channel(b, i);
        const qint64 packed = alpha == 0 ? 0 : (qint64(alpha) << 24) | (red << 16) | (green << 8) | blue;
        if (m_last[size_t(i)] == packed)
            continue;
        m_last[size_t(i)] = packed;
        if (alpha == 0) {
            face->setLit(false);
            continue;
        }
        const double w = alpha / 255.0;
        face->setColor(QColor::fromRgbF(float((f0 + (red - f0) * w) / 255), float((f1 + (green - f1) * w) / 255),
                                        float((f2 + (blue - f2) * w) / 255)));
        face->setLit(true);
    }
}
