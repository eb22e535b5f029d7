#include "canvas.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <vector>

namespace skins {

Canvas::Canvas(QSize sceneSize, int scale)
    : m_size(sceneSize), m_scale(scale),
      m_image(sceneSize * scale, QImage::Format_ARGB32_Premultiplied)
{
    m_image.fill(Qt::transparent);
    m_painter.begin(&m_image);
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter.scale(scale, scale);
}

void Canvas::glow(const QPainterPath &path, const QColor &colour, qreal radius, qreal strokeWidth)
{
    QImage layer(m_image.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(m_scale, m_scale);
        if (strokeWidth > 0) {
            p.strokePath(path, QPen(colour, strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        } else {
            p.fillPath(path, colour);
        }
    }
    blur(layer, qRound(radius * m_scale));
    m_painter.save();
    m_painter.resetTransform();
    m_painter.drawImage(0, 0, layer);
    m_painter.restore();
}

QImage Canvas::finish()
{
    if (m_painter.isActive())
        m_painter.end();
    return m_image;
}

void keepInside(QImage &image, const QPainterPath &shape, int scale)
{
    QImage mask(image.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.fillPath(shape, Qt::black);
    }
    // Composition works only where something is drawn, so the mask covers the whole image.
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, mask);
}

namespace {

// One box pass along rows (horizontal) or columns, with edges treated as transparent.
void boxPass(QImage &image, int radius, bool horizontal)
{
    const int w = image.width();
    const int h = image.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    const int window = 2 * radius + 1;
    std::vector<quint32> line(static_cast<size_t>(length));
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> quint32 & {
            return horizontal ? reinterpret_cast<quint32 *>(image.scanLine(l))[i]
                              : reinterpret_cast<quint32 *>(image.scanLine(i))[l];
        };
        for (int i = 0; i < length; ++i)
            line[static_cast<size_t>(i)] = at(i);
        int sum[4] = {0, 0, 0, 0};
        auto add = [&](int i, int sign) {
            if (i < 0 || i >= length)
                return;
            const quint32 v = line[static_cast<size_t>(i)];
            for (int c = 0; c < 4; ++c)
                sum[c] += sign * static_cast<int>((v >> (8 * c)) & 0xFF);
        };
        for (int i = -radius; i < radius; ++i)
            add(i, 1);
        for (int i = 0; i < length; ++i) {
            add(i + radius, 1);
            quint32 out = 0;
            for (int c = 0; c < 4; ++c)
                out |= static_cast<quint32>((sum[c] + window / 2) / window) << (8 * c);
            at(i) = out;
            add(i - radius, -1);
        }
    }
}

} // namespace

void blur(QImage &image, int radius)
{
    if (radius <= 0)
        return;
    // Three passes of a box a third as wide come close to a Gaussian reaching `radius`.
    const int r = qMax(1, radius / 3);
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(image, r, true);
        boxPass(image, r, false);
    }
}

bool savePng(const QImage &image, const QString &path)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    bool opaque = true;
    for (int y = 0; y < out.height() && opaque; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(out.constScanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if (qAlpha(row[x]) != 255) {
                opaque = false;
                break;
            }
        }
    }
    if (opaque)
        out = out.convertToFormat(QImage::Format_RGB32);
    // Fixed resolution, so nothing of the machine's screen leaks into the file.
    out.setDotsPerMeterX(2835);
    out.setDotsPerMeterY(2835);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImageWriter writer(path, "png");
    writer.setQuality(0); // strongest compression
    return writer.write(out);
}

} // namespace skins
