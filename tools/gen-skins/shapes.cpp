#include "shapes.h"

#include <QLinearGradient>

namespace skins {

QPainterPath chamfered(const QRectF &r, qreal tl, qreal tr, qreal br, qreal bl)
{
    QPainterPath p;
    p.moveTo(r.left() + tl, r.top());
    p.lineTo(r.right() - tr, r.top());
    p.lineTo(r.right(), r.top() + tr);
    p.lineTo(r.right(), r.bottom() - br);
    p.lineTo(r.right() - br, r.bottom());
    p.lineTo(r.left() + bl, r.bottom());
    p.lineTo(r.left(), r.bottom() - bl);
    p.lineTo(r.left(), r.top() + tl);
    p.closeSubpath();
    return p;
}

QPainterPath rounded(const QRectF &r, qreal radius)
{
    QPainterPath p;
    p.addRoundedRect(r, radius, radius);
    return p;
}

void outline(Canvas &c, const QPainterPath &shape, const QColor &colour, qreal width)
{
    // A stroke twice as wide, masked by the shape itself: the line lies inside the shape
    // with smooth edges, also round corners.
    const QRect device = c.deviceRect(shape.boundingRect().adjusted(-1, -1, 1, 1));
    if (device.isEmpty())
        return;
    QImage layer = c.layer(device);
    {
        QPainter p;
        c.beginLayer(p, layer, device);
        p.strokePath(shape, QPen(colour, 2 * width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    }
    keepInside(layer, shape, c.scale(), device.topLeft());
    c.drawLayer(layer, device);
}

void panel(Canvas &c, const Palette &pal, const QPainterPath &shape, qreal fillAlpha, qreal glow)
{
    if (glow > 0)
        c.glow(shape, pal.accentAt(glow), 6, 2);
    const QRectF b = shape.boundingRect();
    QLinearGradient g(b.topLeft(), b.bottomLeft());
    g.setColorAt(0, withAlpha(pal.panelTop, fillAlpha));
    g.setColorAt(0.35, withAlpha(pal.panel, fillAlpha));
    g.setColorAt(1, withAlpha(mix(pal.panel, pal.inset, 0.4), fillAlpha));
    QPainter &p = c.painter();
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillPath(shape, Qt::transparent); // the glow stays outside the panel
    p.restore();
    p.fillPath(shape, g);
    outline(c, shape, pal.line);
    // A faint light along the top edge, as if lit from above.
    p.save();
    p.setClipPath(shape);
    p.setPen(QPen(withAlpha(Qt::white, 0.06), 1));
    p.drawLine(QPointF(b.left(), b.top() + 1.5), QPointF(b.right(), b.top() + 1.5));
    p.restore();
}

void well(Canvas &c, const Palette &pal, const QPainterPath &shape)
{
    QPainter &p = c.painter();
    const QRectF b = shape.boundingRect();
    QLinearGradient g(b.topLeft(), b.bottomLeft());
    g.setColorAt(0, pal.inset.darker(130));
    g.setColorAt(1, pal.inset);
    p.fillPath(shape, g);
    // Inner shadow at the top, then the edge.
    p.save();
    p.setClipPath(shape);
    p.setPen(QPen(withAlpha(Qt::black, 0.5), 1));
    p.drawLine(QPointF(b.left(), b.top() + 1.5), QPointF(b.right(), b.top() + 1.5));
    p.restore();
    outline(c, shape, pal.line);
}

void fadingLine(Canvas &c, qreal x0, qreal x1, qreal y, const QColor &colour, qreal width)
{
    QLinearGradient g(QPointF(x0, y), QPointF(x1, y));
    g.setColorAt(0, withAlpha(colour, 0));
    g.setColorAt(0.2, colour);
    g.setColorAt(0.8, colour);
    g.setColorAt(1, withAlpha(colour, 0));
    c.painter().fillRect(QRectF(x0, y - width / 2, x1 - x0, width), g);
}

void strip(Canvas &c, const Palette &pal, const QPainterPath &shape, bool lit)
{
    QPainter &p = c.painter();
    const QRectF b = shape.boundingRect();
    QLinearGradient g(b.topLeft(), b.bottomLeft());
    if (lit) {
        g.setColorAt(0, mix(pal.panelTop, pal.accent, 0.22));
        g.setColorAt(1, mix(pal.panel, pal.accent, 0.08));
    } else {
        g.setColorAt(0, pal.panelTop);
        g.setColorAt(1, pal.panel);
    }
    p.fillPath(shape, g);
    if (lit) {
        // Light rising from the lower edge, like a lit key.
        QLinearGradient rise(b.bottomLeft(), b.topLeft());
        rise.setColorAt(0, pal.accentAt(0.30));
        rise.setColorAt(0.6, pal.accentAt(0));
        p.fillPath(shape, rise);
    }
    outline(c, shape, lit ? pal.accentAt(0.85) : pal.line);
    p.save();
    p.setClipPath(shape);
    p.setPen(QPen(withAlpha(Qt::white, lit ? 0.12 : 0.06), 1));
    p.drawLine(QPointF(b.left(), b.top() + 1.5), QPointF(b.right(), b.top() + 1.5));
    p.restore();
}

} // namespace skins
