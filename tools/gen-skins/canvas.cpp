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

QRect Canvas::deviceRect(const QRectF &sceneRect) const
{
    const QRectF d(sceneRect.topLeft() * m_scale, sceneRect.size() * m_scale);
    return d.toAlignedRect().intersected(m_image.rect());
}

QImage Canvas::layer(const QRect &device) const
{
    QImage image(device.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void Canvas::beginLayer(QPainter &p, QImage &layer, const QRect &device) const
{
    p.begin(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-device.x(), -device.y());
    p.scale(m_scale, m_scale);
}

void Canvas::drawLayer(const QImage &layer, const QRect &device)
{
    m_painter.save();
    m_painter.resetTransform();
    m_painter.drawImage(device.topLeft(), layer);
    m_painter.restore();
}

void Canvas::glow(const QPainterPath &path, const QColor &colour, qreal radius, qreal strokeWidth)
{
    // Only the pixels the light can reach: the path, its stroke and the blur's reach.
    const qreal margin = radius + strokeWidth / 2 + 1;
    const QRect device = deviceRect(path.boundingRect().adjusted(-margin, -margin, margin, margin));
    if (device.isEmpty())
        return;
    QImage light = layer(device);
    {
        QPainter p;
        beginLayer(p, light, device);
        if (strokeWidth > 0) {
            p.strokePath(path, QPen(colour, strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        } else {
            p.fillPath(path, colour);
        }
    }
    blur(light, qRound(radius * m_scale));
    drawLayer(light, device);
}

QImage Canvas::finish()
{
    if (m_painter.isActive())
        m_painter.end();
    return m_image;
}

void keepInside(QImage &image, const QPainterPath &shape, int scale, QPoint origin)
{
    QImage mask(image.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(-origin.x(), -origin.y());
        p.scale(scale, scale);
        p.fillPath(shape, Qt::black);
    }
    // Composition works only where something is drawn, so the mask covers the whole image.
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, mask);
}

namespace {

// One box pass over `count` pixels `step` apart starting at `first`, edges transparent.
void boxPass(quint32 *first, int count, qsizetype step, int radius, std::vector<quint32> &line)
{
    const int window = 2 * radius + 1;
    for (int i = 0; i < count; ++i)
        line[static_cast<size_t>(i)] = first[i * step];
    int sum[4] = {0, 0, 0, 0};
    auto add = [&](int i, int sign) {
        if (i < 0 || i >= count)
            return;
        const quint32 v = line[static_cast<size_t>(i)];
        sum[0] += sign * static_cast<int>(v & 0xFF);
        sum[1] += sign * static_cast<int>((v >> 8) & 0xFF);
        sum[2] += sign * static_cast<int>((v >> 16) & 0xFF);
        sum[3] += sign * static_cast<int>(v >> 24);
    };
    for (int i = -radius; i < radius; ++i)
        add(i, 1);
    for (int i = 0; i < count; ++i) {
        add(i + radius, 1);
        quint32 out = 0;
        for (int c = 0; c < 4; ++c)
            out |= static_cast<quint32>((sum[c] + window / 2) / window) << (8 * c);
        first[i * step] = out;
        add(i - radius, -1);
    }
}

} // namespace

void blur(QImage &image, int radius)
{
    if (radius <= 0)
        return;
    // Three passes of a box a third as wide come close to a Gaussian reaching `radius`.
    const int r = qMax(1, radius / 3);
    const int w = image.width();
    const int h = image.height();
    auto *bits = reinterpret_cast<quint32 *>(image.bits());
    const qsizetype stride = image.bytesPerLine() / 4;
    std::vector<quint32> line(static_cast<size_t>(qMax(w, h)));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            boxPass(bits + y * stride, w, 1, r, line);
        for (int x = 0; x < w; ++x)
            boxPass(bits + x, h, stride, r, line);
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
