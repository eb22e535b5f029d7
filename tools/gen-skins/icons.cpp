#include "icons.h"

#include <QtMath>

namespace skins {

namespace {

struct Shape
{
    QPainterPath stroke;   // drawn with the 2 px pen
    QPainterPath fill;     // filled in the icon's colour
    QPainterPath special;  // filled in the record colour
};

void polyline(QPainterPath &p, std::initializer_list<QPointF> points)
{
    auto it = points.begin();
    p.moveTo(*it);
    for (++it; it != points.end(); ++it)
        p.lineTo(*it);
}

// An arc around `centre` from `start` degrees through `sweep` degrees (counter-clockwise
// when positive), ending in an arrow head.
void arrowArc(QPainterPath &p, QPointF centre, qreal r, qreal start, qreal sweep)
{
    const QRectF box(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    p.arcMoveTo(box, start);
    p.arcTo(box, start, sweep);
    const qreal end = qDegreesToRadians(start + sweep);
    const QPointF tip(centre.x() + r * qCos(end), centre.y() - r * qSin(end));
    const qreal sign = sweep > 0 ? 1 : -1;
    const QPointF dir(-qSin(end) * sign, -qCos(end) * sign); // direction of travel
    const QPointF normal(-dir.y(), dir.x());
    const qreal s = 3.5;
    polyline(p, {tip - dir * s + normal * s, tip, tip - dir * s - normal * s});
}

Shape shapeOf(Icon icon)
{
    Shape s;
    QPainterPath &p = s.stroke;
    switch (icon) {
    case Icon::Reset:
        arrowArc(p, {12, 12}, 7, 240, 270);
        break;
    case Icon::Apply:
        polyline(p, {{5, 12.5}, {10, 17.5}, {19, 7.5}});
        break;
    case Icon::Add:
        polyline(p, {{12, 5}, {12, 19}});
        polyline(p, {{5, 12}, {19, 12}});
        break;
    case Icon::Delete: // a bin
        polyline(p, {{4, 7}, {20, 7}});
        polyline(p, {{9, 7}, {9, 4}, {15, 4}, {15, 7}});
        polyline(p, {{6.5, 7}, {7.5, 20}, {16.5, 20}, {17.5, 7}});
        polyline(p, {{12, 10.5}, {12, 16.5}});
        break;
    case Icon::Record:
        p.addEllipse(QPointF(12, 12), 8, 8);
        s.special.addEllipse(QPointF(12, 12), 4.5, 4.5);
        break;
    case Icon::Stop:
        p.addRoundedRect(QRectF(5, 5, 14, 14), 2, 2);
        s.fill.addRoundedRect(QRectF(9, 9, 6, 6), 1, 1);
        break;
    case Icon::DeleteLine: // a list whose middle line is struck out
        polyline(p, {{4, 6}, {20, 6}});
        polyline(p, {{4, 18}, {20, 18}});
        polyline(p, {{4, 12}, {10, 12}});
        polyline(p, {{14, 9}, {20, 15}});
        polyline(p, {{20, 9}, {14, 15}});
        break;
    case Icon::Cut: // scissors
        p.addEllipse(QPointF(7, 17), 3, 3);
        p.addEllipse(QPointF(17, 17), 3, 3);
        polyline(p, {{8.8, 14.6}, {16.5, 4}});
        polyline(p, {{15.2, 14.6}, {7.5, 4}});
        break;
    case Icon::Paste: // a clipboard
        p.addRoundedRect(QRectF(5, 5, 14, 16), 2, 2);
        p.addRoundedRect(QRectF(9, 3, 6, 4), 1, 1);
        polyline(p, {{9, 12}, {15, 12}});
        polyline(p, {{9, 16}, {13, 16}});
        break;
    case Icon::Copy: // two sheets
        polyline(p, {{4, 15}, {4, 4}, {15, 4}});
        p.addRoundedRect(QRectF(8, 8, 12, 12), 2, 2);
        break;
    case Icon::Settings: { // a gear
        QPolygonF teeth;
        for (int k = 0; k < 32; ++k) {
            const qreal a = qDegreesToRadians(k * 360.0 / 32 + 5.625);
            const qreal r = (k % 4 < 2) ? 9 : 6.5;
            teeth << QPointF(12 + r * qCos(a), 12 + r * qSin(a));
        }
        teeth << teeth.first();
        p.addPolygon(teeth);
        p.addEllipse(QPointF(12, 12), 2.5, 2.5);
        break;
    }
    case Icon::Close:
        polyline(p, {{7, 7}, {17, 17}});
        polyline(p, {{17, 7}, {7, 17}});
        break;
    case Icon::Key: // a key cap
        p.addRoundedRect(QRectF(3, 5, 18, 14), 3, 3);
        polyline(p, {{8, 15}, {16, 15}});
        break;
    case Icon::Macro: // play, then a sequence
        polyline(p, {{4, 6}, {4, 18}, {13, 12}, {4, 6}});
        s.fill.addEllipse(QPointF(17, 12), 1.6, 1.6);
        s.fill.addEllipse(QPointF(21, 12), 1.6, 1.6);
        break;
    case Icon::Colour: // a drop
        p.moveTo(12, 3);
        p.cubicTo(QPointF(9, 7), QPointF(6, 10.5), QPointF(6, 14.5));
        p.arcTo(QRectF(6, 8.5, 12, 12), 180, 180);
        p.cubicTo(QPointF(18, 10.5), QPointF(15, 7), QPointF(12, 3));
        p.closeSubpath();
        p.moveTo(9.5, 15);
        p.arcTo(QRectF(9.5, 12.5, 5, 5), 180, 90);
        break;
    case Icon::Auto: // the window in front, and a turn: the profile follows it
        p.addRoundedRect(QRectF(2.5, 3.5, 19, 17), 2, 2);
        polyline(p, {{2.5, 7.5}, {21.5, 7.5}});
        arrowArc(p, {12, 14}, 3.8, 90, 270);
        break;
    }
    return s;
}

} // namespace

void drawIcon(Canvas &c, const Palette &pal, Icon icon, QPointF origin, bool lit)
{
    Shape s = shapeOf(icon);
    const QTransform at = QTransform::fromTranslate(origin.x(), origin.y());
    const QPainterPath stroke = at.map(s.stroke);
    const QPainterPath fill = at.map(s.fill);
    const QPainterPath special = at.map(s.special);
    const QColor colour = lit ? pal.accent : pal.icon;
    if (lit) {
        QPainterPath all = stroke;
        c.glow(all, pal.accentAt(0.9), 5, 3);
        if (!fill.isEmpty())
            c.glow(fill, pal.accentAt(0.9), 5);
    }
    if (!special.isEmpty())
        c.glow(special, withAlpha(pal.record, lit ? 0.9 : 0.5), 5);
    QPainter &p = c.painter();
    p.strokePath(stroke, QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(fill, colour);
    p.fillPath(special, lit ? pal.record.lighter(115) : pal.record);
}

} // namespace skins
