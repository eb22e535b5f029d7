#pragma once
// A picture being drawn: scene-pixel coordinates, rendered at 1x or 2x device pixels.
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSize>

namespace skins {

class Canvas
{
public:
    Canvas(QSize sceneSize, int scale);
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;

    QPainter &painter() { return m_painter; }
    QSize sceneSize() const { return m_size; }
    int scale() const { return m_scale; }

    // A soft light around a shape: the path is filled (strokeWidth 0) or stroked in colour,
    // blurred by about `radius` scene pixels and laid under what is drawn next.
    void glow(const QPainterPath &path, const QColor &colour, qreal radius, qreal strokeWidth = 0);

    // The device pixels that cover `sceneRect`, within the picture.
    QRect deviceRect(const QRectF &sceneRect) const;
    // A transparent layer over `device` pixels whose painter draws in scene coordinates.
    QImage layer(const QRect &device) const;
    void beginLayer(QPainter &p, QImage &layer, const QRect &device) const;
    // Lays a layer made for `device` pixels over the picture.
    void drawLayer(const QImage &layer, const QRect &device);

    // Ends drawing and gives the image (device pixels).
    QImage finish();

private:
    QSize m_size;
    int m_scale;
    QImage m_image;
    QPainter m_painter;
};

// Keeps only what lies inside `shape` (scene pixels) of an image drawn at `scale`.
// `image` covers the device pixels starting at `origin`.
void keepInside(QImage &image, const QPainterPath &shape, int scale, QPoint origin = QPoint());

// Blurs a premultiplied ARGB image in place: three box passes, integer arithmetic, so the
// result is the same on every run.
void blur(QImage &image, int radius);

// Writes a PNG without time stamps or text; opaque pictures are written without alpha.
bool savePng(const QImage &image, const QString &path);

} // namespace skins
