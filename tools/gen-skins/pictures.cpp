#include "pictures.h"

#include "icons.h"
#include "shapes.h"

#include <QFont>
#include <QHash>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QRegularExpression>
#include <QtMath>
#include <functional>

namespace skins {

namespace {

QString g_logoFont;

using Draw = std::function<void(Canvas &, const Palette &)>;

QRectF area(const Canvas &c)
{
    return QRectF(QPointF(0, 0), QSizeF(c.sceneSize()));
}

// ---- backgrounds and frame -------------------------------------------------------------

void hexPattern(Canvas &c, const QColor &colour)
{
    const qreal r = 18; // hexagon radius
    const qreal w = qSqrt(3) * r;
    QPainterPath path;
    const QRectF a = area(c);
    for (int row = -1; row * 1.5 * r < a.height() + r; ++row) {
        const qreal cy = row * 1.5 * r;
        const qreal shift = (row % 2) ? w / 2 : 0;
        for (qreal cx = -w + shift; cx < a.width() + w; cx += w) {
            // Three edges per hexagon are enough: the neighbours draw the rest.
            const QPointF top(cx, cy - r), upperRight(cx + w / 2, cy - r / 2),
                lowerRight(cx + w / 2, cy + r / 2), bottom(cx, cy + r);
            path.moveTo(top);
            path.lineTo(upperRight);
            path.lineTo(lowerRight);
            path.lineTo(bottom);
        }
    }
    c.painter().strokePath(path, QPen(colour, 1));
}

void background(Canvas &c, const Palette &pal, bool busy)
{
    QPainter &p = c.painter();
    const QRectF a = area(c);
    QLinearGradient base(a.topLeft(), a.bottomLeft());
    base.setColorAt(0, pal.baseTop);
    base.setColorAt(1, pal.baseBottom);
    p.fillRect(a, base);
    // A soft light behind the logo and the menus.
    QRadialGradient light(QPointF(a.center().x(), 170), 520);
    light.setColorAt(0, pal.accentAt(busy ? 0.07 : 0.035));
    light.setColorAt(1, pal.accentAt(0));
    p.fillRect(a, light);
    if (busy) {
        // The pattern fades out towards the bottom, where the bars and pages sit.
        QImage layer(c.sceneSize() * c.scale(), QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        {
            Canvas pattern(c.sceneSize(), c.scale());
            hexPattern(pattern, pal.accentAt(0.06));
            QPainter &q = pattern.painter();
            q.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            QLinearGradient fade(a.topLeft(), a.bottomLeft());
            fade.setColorAt(0, withAlpha(Qt::black, 1));
            fade.setColorAt(1, withAlpha(Qt::black, 0.25));
            q.fillRect(a, fade);
            layer = pattern.finish();
        }
        p.save();
        p.resetTransform();
        p.drawImage(0, 0, layer);
        p.restore();
    }
    // Vignette: an ellipse over the whole window, dark at the corners.
    p.save();
    p.translate(a.center());
    p.scale(1, a.height() / a.width());
    QRadialGradient vignette(QPointF(0, 0), a.width() * 0.62);
    vignette.setColorAt(0, withAlpha(pal.vignette, 0));
    vignette.setColorAt(0.55, withAlpha(pal.vignette, 0));
    vignette.setColorAt(1, withAlpha(pal.vignette, busy ? 0.75 : 0.6));
    p.fillRect(QRectF(-a.width(), -a.width(), 2 * a.width(), 2 * a.width()), vignette);
    p.restore();
}

// Accent along a cut corner and a little way down both sides.
void chamferAccent(Canvas &c, QPointF corner, qreal cut, qreal length, qreal sx, qreal sy,
                   const QColor &colour)
{
    QPainterPath path;
    path.moveTo(corner + QPointF(0, sy * (cut + length)));
    path.lineTo(corner + QPointF(0, sy * cut));
    path.lineTo(corner + QPointF(sx * cut, 0));
    path.lineTo(corner + QPointF(sx * (cut + length), 0));
    c.glow(path, colour, 6, 2);
    c.painter().strokePath(path, QPen(colour, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
}

void frameBackground(Canvas &c, const Palette &pal)
{
    QPainter &p = c.painter();
    const QRectF a = area(c);
    const qreal cut = 14;
    const QPainterPath inside = chamfered(a, cut, cut, cut, cut);
    // The cut corners are bezel, not window.
    QPainterPath bezel;
    bezel.addRect(a);
    bezel = bezel.subtracted(inside);
    p.fillPath(bezel, pal.vignette);
    outline(c, inside, pal.line);
    outline(c, chamfered(a.adjusted(3, 3, -3, -3), cut - 1.5, cut - 1.5, cut - 1.5, cut - 1.5),
            withAlpha(pal.line, 0.45));
    const QColor lit = pal.accentAt(0.85);
    chamferAccent(c, QPointF(1, 1), cut - 0.5, 36, 1, 1, lit);
    chamferAccent(c, QPointF(a.right() - 1, 1), cut - 0.5, 36, -1, 1, lit);
    chamferAccent(c, QPointF(a.right() - 1, a.bottom() - 1), cut - 0.5, 36, -1, -1, lit);
    chamferAccent(c, QPointF(1, a.bottom() - 1), cut - 0.5, 36, 1, -1, lit);
    // Short marks halfway down the sides.
    const QColor mark = pal.accentAt(0.5);
    p.fillRect(QRectF(1, a.center().y() - 30, 2, 60), mark);
    p.fillRect(QRectF(a.right() - 3, a.center().y() - 30, 2, 60), mark);
}

void decoration(Canvas &c, const Palette &pal, bool mirrored)
{
    QPainter &p = c.painter();
    if (mirrored) {
        p.translate(c.sceneSize().width(), 0);
        p.scale(-1, 1);
    }
    const QPointF o(60, 60);
    // Tick ring.
    QPainterPath ticks;
    for (int i = 0; i < 72; ++i) {
        const qreal a = qDegreesToRadians(i * 5.0);
        const qreal r0 = (i % 6 == 0) ? 52 : 55;
        ticks.moveTo(o + QPointF(r0 * qCos(a), r0 * qSin(a)));
        ticks.lineTo(o + QPointF(58 * qCos(a), 58 * qSin(a)));
    }
    p.strokePath(ticks, QPen(withAlpha(pal.lineBright, 0.55), 1));
    p.setPen(QPen(withAlpha(pal.line, 0.9), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(o, 48, 48);
    // Lit arcs.
    QPainterPath arcs;
    const QRectF ring(o.x() - 42, o.y() - 42, 84, 84);
    for (const auto &[start, sweep] : {std::pair<qreal, qreal>{100, 70}, {200, 40}, {280, 110}}) {
        arcs.arcMoveTo(ring, start);
        arcs.arcTo(ring, start, sweep);
    }
    c.glow(arcs, pal.accentAt(0.8), 8, 3);
    p.strokePath(arcs, QPen(pal.accentAt(0.9), 3, Qt::SolidLine, Qt::FlatCap));
    // Inner dashed ring and a hexagon at the centre.
    QPen dash(withAlpha(pal.lineBright, 0.8), 1, Qt::CustomDashLine, Qt::FlatCap);
    dash.setDashPattern({3, 3});
    p.setPen(dash);
    p.drawEllipse(o, 32, 32);
    QPolygonF hex;
    for (int i = 0; i <= 6; ++i) {
        const qreal a = qDegreesToRadians(i * 60.0 + 30);
        hex << o + QPointF(14 * qCos(a), 14 * qSin(a));
    }
    QPainterPath h;
    h.addPolygon(hex);
    c.glow(h, pal.accentAt(0.5), 6, 2);
    p.strokePath(h, QPen(pal.accentAt(0.75), 2));
    QPainterPath dot;
    dot.addEllipse(o, 3.5, 3.5);
    c.glow(dot, pal.accentAt(0.9), 6);
    p.fillPath(dot, pal.accent);
    // A pointer from the ring towards the window's middle.
    QPainterPath pointer;
    pointer.moveTo(o + QPointF(30, 12));
    pointer.lineTo(o + QPointF(44, 20));
    pointer.lineTo(o + QPointF(58, 20));
    p.strokePath(pointer, QPen(pal.accentAt(0.6), 1.5));
}

QPainterPath textPath(const QString &text, qreal pixelSize)
{
    QFont f(g_logoFont);
    f.setBold(true);
    f.setPixelSize(200); // drawn big, then scaled: no hinting in the outlines
    f.setHintingPreference(QFont::PreferNoHinting);
    QPainterPath path;
    path.addText(0, 0, f, text);
    return QTransform::fromScale(pixelSize / 200.0, pixelSize / 200.0).map(path);
}

void logo(Canvas &c, const Palette &pal, bool lit)
{
    QPainter &p = c.painter();
    const QRectF a = area(c);
    // "R5" in the accent, the rest in the letter colour; slanted forward and sized to leave
    // room for the speed marks at both ends.
    QPainterPath mark = textPath(QStringLiteral("R5"), 100);
    QPainterPath rest = textPath(QStringLiteral("-UDOROVIV"), 100);
    rest.translate(mark.boundingRect().right() + 6, 0);
    QTransform slant;
    slant.shear(-0.18, 0);
    const qreal fit = 172 / slant.map(mark.united(rest)).boundingRect().width();
    slant = slant * QTransform::fromScale(fit, fit);
    mark = slant.map(mark);
    rest = slant.map(rest);
    QPainterPath all = mark.united(rest);
    const QRectF b = all.boundingRect();
    // Centred, a little above the middle to leave room for the underline.
    const QTransform place = QTransform::fromTranslate(qRound(a.center().x() - b.center().x()),
                                                       qRound(a.center().y() - b.center().y() - 3));
    mark = place.map(mark);
    rest = place.map(rest);
    all = place.map(all);
    const QRectF tb = all.boundingRect();
    if (lit)
        c.glow(all, pal.accentAt(0.9), 9);
    else
        c.glow(mark, pal.accentAt(0.45), 7);
    QLinearGradient face(tb.topLeft(), tb.bottomLeft());
    const QColor letters = lit ? mix(pal.text, pal.accent, 0.35) : pal.text;
    face.setColorAt(0, letters.lighter(110));
    face.setColorAt(1, mix(letters, pal.icon, 0.5));
    p.fillPath(rest, face);
    p.fillPath(mark, lit ? pal.accent.lighter(125) : pal.accent);
    // Underline with speed marks at both ends.
    const qreal y = tb.bottom() + 5;
    fadingLine(c, tb.left() - 6, tb.right() + 6, y, pal.accentAt(lit ? 0.95 : 0.55), lit ? 1.5 : 1);
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 3; ++i) {
            const qreal x = side == 0 ? tb.left() - 9 - i * 6 : tb.right() + 7 + i * 6;
            QPainterPath m;
            m.moveTo(x - 1, y + 0);
            m.lineTo(x + 3, y - 10);
            p.strokePath(m, QPen(pal.accentAt((lit ? 0.9 : 0.5) * (1 - i * 0.3)), 2, Qt::SolidLine, Qt::FlatCap));
        }
    }
}

// ---- controls --------------------------------------------------------------------------

void bar(Canvas &c, const Palette &pal)
{
    well(c, pal, rounded(area(c), 3));
}

void cell(Canvas &c, const Palette &pal, bool filled)
{
    QPainter &p = c.painter();
    const QRectF a = area(c);
    const QPainterPath shape = rounded(a.adjusted(1, 1, -1, -1), 2);
    if (!filled) {
        p.fillPath(shape, pal.inset.darker(140));
        outline(c, shape, withAlpha(pal.line, 0.8));
        return;
    }
    c.glow(shape, pal.accentAt(0.6), 2);
    QLinearGradient g(a.topLeft(), a.bottomLeft());
    g.setColorAt(0, pal.accent.lighter(135));
    g.setColorAt(0.5, pal.accent);
    g.setColorAt(1, pal.accent.darker(150));
    p.fillPath(shape, g);
    outline(c, shape, withAlpha(pal.accent.lighter(150), 0.9));
}

void groupBase(Canvas &c, const Palette &pal, int parts)
{
    bar(c, pal);
    const QRectF a = area(c);
    QPainter &p = c.painter();
    for (int i = 1; i < parts; ++i) {
        const qreal x = qRound(a.width() * i / parts) + 0.5;
        p.setPen(QPen(withAlpha(pal.line, 0.9), 1));
        p.drawLine(QPointF(x, 5), QPointF(x, a.height() - 5));
    }
}

void groupFiller(Canvas &c, const Palette &pal)
{
    QPainter &p = c.painter();
    const QRectF a = area(c);
    const QPainterPath shape = rounded(a.adjusted(1.5, 2.5, -1.5, -2.5), 2);
    QLinearGradient g(a.topLeft(), a.bottomLeft());
    g.setColorAt(0, pal.accentAt(0.55));
    g.setColorAt(1, pal.accentAt(0.25));
    p.fillPath(shape, g);
    outline(c, shape, pal.accentAt(0.9));
}

void checkbox(Canvas &c, const Palette &pal, bool on)
{
    const QPainterPath shape = rounded(area(c), 2.5);
    well(c, pal, shape);
    if (!on)
        return;
    outline(c, shape, pal.accentAt(0.9));
    QPainterPath tick;
    tick.moveTo(3.5, 7.5);
    tick.lineTo(6.5, 10.5);
    tick.lineTo(11.5, 4.5);
    c.glow(tick, pal.accentAt(0.9), 4, 2);
    c.painter().strokePath(tick, QPen(pal.accent.lighter(120), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// A round icon button; the icon's 24 px grid is centred in the picture.
void iconButton(Canvas &c, const Palette &pal, Icon icon, bool lit, bool withBase = true)
{
    QPainter &p = c.painter();
    const QRectF a = area(c);
    if (withBase) {
        const qreal r = qMin(a.width(), a.height()) / 2 - 1;
        QPainterPath base;
        base.addEllipse(a.center(), r, r);
        QRadialGradient g(a.center() - QPointF(0, r * 0.5), r * 1.6);
        g.setColorAt(0, lit ? mix(pal.panelTop, pal.accent, 0.15) : pal.panelTop);
        g.setColorAt(1, pal.panel);
        p.fillPath(base, g);
        outline(c, base, lit ? pal.accentAt(0.8) : pal.line);
    } else if (lit) {
        QPainterPath base = rounded(a.adjusted(1, 1, -1, -1), 3);
        p.fillPath(base, pal.accentAt(0.10));
    }
    drawIcon(c, pal, icon, QPointF(qRound((a.width() - 24) / 2), qRound((a.height() - 24) / 2)), lit);
}

void smallFrame(Canvas &c, const Palette &pal)
{
    const QRectF a = area(c);
    const QPainterPath shape = chamfered(a, 6, 0, 6, 0);
    panel(c, pal, shape, 0.75, 0);
    QPainterPath accents;
    accents.moveTo(0.5, 12);
    accents.lineTo(0.5, 6.5);
    accents.lineTo(6.5, 0.5);
    accents.lineTo(12, 0.5);
    accents.moveTo(a.right() - 0.5, a.bottom() - 12);
    accents.lineTo(a.right() - 0.5, a.bottom() - 6.5);
    accents.lineTo(a.right() - 6.5, a.bottom() - 0.5);
    accents.lineTo(a.right() - 12, a.bottom() - 0.5);
    c.painter().strokePath(accents, QPen(pal.accentAt(0.7), 1));
}

void fileListPanel(Canvas &c, const Palette &pal)
{
    const QPainterPath shape = rounded(area(c), 3);
    c.painter().fillPath(shape, withAlpha(pal.inset.darker(150), 0.96));
    outline(c, shape, pal.line);
}

void fileListFrame(Canvas &c, const Palette &pal)
{
    const QRectF a = area(c);
    const QPainterPath shape = chamfered(a, 8, 0, 8, 0);
    QPainterPath ring = shape.subtracted(rounded(a.adjusted(5, 5, -5, -5), 3));
    c.painter().fillPath(ring, withAlpha(pal.panel, 0.9));
    outline(c, shape, pal.lineBright);
    QPainterPath accents;
    accents.moveTo(1, 24);
    accents.lineTo(1, 8.5);
    accents.lineTo(8.5, 1);
    accents.lineTo(24, 1);
    accents.moveTo(a.right() - 1, a.bottom() - 24);
    accents.lineTo(a.right() - 1, a.bottom() - 8.5);
    accents.lineTo(a.right() - 8.5, a.bottom() - 1);
    accents.lineTo(a.right() - 24, a.bottom() - 1);
    c.painter().strokePath(accents, QPen(pal.accentAt(0.8), 2, Qt::SolidLine, Qt::FlatCap));
}

// ---- bars, menus, pages ----------------------------------------------------------------

void topBar(Canvas &c, const Palette &pal)
{
    const QRectF a = area(c);
    QPainter &p = c.painter();
    const QPainterPath shape = chamfered(a, 14, 14, 0, 0);
    QLinearGradient g(a.topLeft(), a.bottomLeft());
    g.setColorAt(0, withAlpha(pal.panelTop, 0.95));
    g.setColorAt(1, withAlpha(pal.panel, 0.9));
    p.fillPath(shape, g);
    p.fillRect(QRectF(0, a.bottom() - 1, a.width(), 1), pal.line);
    fadingLine(c, a.width() * 0.25, a.width() * 0.75, a.bottom() - 0.5, pal.accentAt(0.7), 1);
}

void bottomBar(Canvas &c, const Palette &pal)
{
    const QRectF a = area(c);
    QPainter &p = c.painter();
    const QPainterPath shape = chamfered(a.adjusted(0, 6, 0, 0), 0, 0, 14, 14);
    QLinearGradient g(a.topLeft(), a.bottomLeft());
    g.setColorAt(0, withAlpha(pal.panel, 0.92));
    g.setColorAt(1, withAlpha(pal.panelTop, 0.95));
    p.fillPath(shape, g);
    p.fillRect(QRectF(0, 6, a.width(), 1), pal.line);
    // A raised tab in the middle carries the whole-device reset and apply.
    QPainterPath tab;
    tab.moveTo(300, 6.5);
    tab.lineTo(320, 0.5);
    tab.lineTo(680, 0.5);
    tab.lineTo(700, 6.5);
    tab.lineTo(700, a.bottom());
    tab.lineTo(300, a.bottom());
    tab.closeSubpath();
    QLinearGradient tg(a.topLeft(), a.bottomLeft());
    tg.setColorAt(0, withAlpha(pal.panelTop, 0.97));
    tg.setColorAt(1, withAlpha(pal.panel, 0.97));
    p.fillPath(tab, tg);
    QPainterPath edge;
    edge.moveTo(290, 6.5);
    edge.lineTo(300, 6.5);
    edge.lineTo(320, 0.5);
    edge.lineTo(680, 0.5);
    edge.lineTo(700, 6.5);
    edge.lineTo(710, 6.5);
    c.glow(edge, pal.accentAt(0.5), 6, 1);
    p.strokePath(edge, QPen(pal.accentAt(0.75), 1));
}

void profileContainer(Canvas &c, const Palette &pal)
{
    const QRectF a = area(c);
    const QPainterPath shape = chamfered(a, 10, 0, 10, 0);
    panel(c, pal, shape, 0.88, 0);
    QPainter &p = c.painter();
    // Title area above the buttons: a stack of layers, one lit, for the stored profiles.
    p.fillRect(QRectF(30, 3, 35, 2), pal.accentAt(0.8));
    const qreal cx = a.width() / 2;
    QPainterPath top;
    top.moveTo(cx, 24);
    top.lineTo(cx + 16, 32);
    top.lineTo(cx, 40);
    top.lineTo(cx - 16, 32);
    top.closeSubpath();
    QPainterPath lower;
    for (qreal y : {38.0, 44.0}) {
        lower.moveTo(cx - 16, y);
        lower.lineTo(cx, y + 8);
        lower.lineTo(cx + 16, y);
    }
    c.glow(top, pal.accentAt(0.5), 6, 2);
    p.fillPath(top, pal.accentAt(0.18));
    p.strokePath(top, QPen(pal.accentAt(0.9), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.strokePath(lower, QPen(withAlpha(pal.icon, 0.8), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    fadingLine(c, 6, a.width() - 6, 88.5, pal.accentAt(0.55), 1);
    fadingLine(c, 6, a.width() - 6, a.height() - 12.5, withAlpha(pal.lineBright, 0.8), 1);
    QPainterPath accents;
    accents.moveTo(1, 30);
    accents.lineTo(1, 10.5);
    accents.lineTo(10.5, 1);
    accents.moveTo(a.right() - 1, a.bottom() - 30);
    accents.lineTo(a.right() - 1, a.bottom() - 10.5);
    accents.lineTo(a.right() - 10.5, a.bottom() - 1);
    p.strokePath(accents, QPen(pal.accentAt(0.8), 2, Qt::SolidLine, Qt::FlatCap));
}

void funcButton(Canvas &c, const Palette &pal, bool lit)
{
    const QRectF a = area(c);
    strip(c, pal, chamfered(a, 8, 0, 8, 0), lit);
    QPainter &p = c.painter();
    // The icon sits left of the divider, the label right of it.
    p.fillRect(QRectF(38, 8, 1, a.height() - 16), lit ? pal.accentAt(0.5) : pal.line);
    if (lit) {
        p.fillRect(QRectF(3, 9, 2, a.height() - 18), pal.accent);
        QPainterPath chevron;
        chevron.moveTo(a.right() - 14, 13.5);
        chevron.lineTo(a.right() - 9, 18.5);
        chevron.lineTo(a.right() - 14, 23.5);
        p.strokePath(chevron, QPen(pal.accent, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
}

void pagePanel(Canvas &c, const Palette &pal, qreal alpha)
{
    const QRectF a = area(c);
    const QRectF r = a.adjusted(3, 3, -3, -3);
    const qreal cut = 14;
    panel(c, pal, chamfered(r, cut, 0, cut, 0), alpha, 0.22);
    chamferAccent(c, r.topLeft() + QPointF(1, 1), cut - 0.5, 40, 1, 1, pal.accentAt(0.8));
    chamferAccent(c, r.bottomRight() - QPointF(1, 1), cut - 0.5, 40, -1, -1, pal.accentAt(0.8));
}

void colourPage(Canvas &c, const Palette &pal)
{
    pagePanel(c, pal, 0.8);
    // The on-screen keyboard's area, a shade darker so lit keys stand out.
    QPainter &p = c.painter();
    const QRectF model(4, 68, 751, 250);
    p.fillRect(model, withAlpha(pal.inset, 0.45));
    fadingLine(c, model.left(), model.right(), model.top() + 0.5, withAlpha(pal.lineBright, 0.7), 1);
    fadingLine(c, model.left(), model.right(), model.bottom() - 0.5, withAlpha(pal.lineBright, 0.7), 1);
}

void commonPage(Canvas &c, const Palette &pal)
{
    pagePanel(c, pal, 0.8);
    for (qreal y : {60.5, 230.5})
        fadingLine(c, 20, c.sceneSize().width() - 20, y, withAlpha(pal.lineBright, 0.9), 1);
}

void mouseModel(Canvas &c, const Palette &pal, bool lit)
{
    QPainter &p = c.painter();
    QPainterPath body;
    body.addRoundedRect(QRectF(112, 18, 76, 164), 38, 44);
    QPainterPath lines;
    lines.moveTo(150, 18);
    lines.lineTo(150, 78);
    lines.moveTo(112, 78);
    lines.lineTo(188, 78);
    QPainterPath wheel;
    wheel.addRoundedRect(QRectF(146, 36, 8, 22), 4, 4);
    if (lit)
        c.glow(body, pal.accentAt(0.5), 10, 2);
    p.fillPath(body, withAlpha(pal.panel, 0.9));
    p.strokePath(body, QPen(pal.lineBright, 2));
    p.strokePath(lines, QPen(pal.lineBright, 2));
    p.fillPath(wheel, lit ? pal.accent : pal.icon);
}

// ---- keys ------------------------------------------------------------------------------

void keyCap(Canvas &c, const Palette &pal)
{
    QPainter &p = c.painter();
    const QRectF a = area(c);
    const QPainterPath whole = rounded(a, 4);
    p.fillPath(whole, pal.keyLip);
    const QPainterPath face = rounded(QRectF(a.left(), a.top(), a.width(), a.height() - 2), 4);
    QLinearGradient g(a.topLeft(), a.bottomLeft());
    g.setColorAt(0, pal.keyTop);
    g.setColorAt(1, pal.keyBottom);
    p.fillPath(face, g);
    outline(c, whole, pal.keyEdge);
    p.save();
    p.setClipPath(face);
    p.setPen(QPen(withAlpha(Qt::white, 0.07), 1));
    p.drawLine(QPointF(3, 1.5), QPointF(a.right() - 3, 1.5));
    p.restore();
}

// The same cap, lit: the scene shows it instead of the plain cap or lays it over it.
void keyLit(Canvas &c, const Palette &pal)
{
    keyCap(c, pal);
    const QRectF a = area(c);
    const QPainterPath whole = rounded(a, 4);
    // Light along the edge, kept inside the cap.
    Canvas light(c.sceneSize(), c.scale());
    light.glow(whole, pal.accentAt(0.6), 6, 3);
    QImage inside = light.finish();
    keepInside(inside, whole, c.scale());
    QPainter &p = c.painter();
    p.save();
    p.resetTransform();
    p.drawImage(0, 0, inside);
    p.restore();
    p.fillPath(whole, pal.accentAt(0.07));
    outline(c, whole, pal.accentAt(0.95), 2);
}

const QHash<QString, Draw> &drawings()
{
    static const QHash<QString, Draw> table = [] {
        QHash<QString, Draw> t;
        // The window frame is drawn into both backgrounds: one full-window picture fewer
        // to decode and keep (twice, with the software renderer's copy). The frame alone is
        // kept for a picture of the user's own.
        t["background_main.png"] = [](Canvas &c, const Palette &p) {
            background(c, p, true);
            frameBackground(c, p);
        };
        t["background.png"] = [](Canvas &c, const Palette &p) {
            background(c, p, false);
            frameBackground(c, p);
        };
        t["frame/frameBackground.png"] = frameBackground;
        t["frame/decoration1.png"] = [](Canvas &c, const Palette &p) { decoration(c, p, false); };
        t["frame/decoration2.png"] = [](Canvas &c, const Palette &p) { decoration(c, p, true); };
        t["frame/web_0.png"] = [](Canvas &c, const Palette &p) { logo(c, p, false); };
        t["frame/web_1.png"] = [](Canvas &c, const Palette &p) { logo(c, p, true); };
        t["common/slider.png"] = bar;
        t["common/slider11Base.png"] = bar;
        t["common/sliderFiller_0.png"] = [](Canvas &c, const Palette &p) { cell(c, p, false); };
        t["common/sliderFiller_1.png"] = [](Canvas &c, const Palette &p) { cell(c, p, true); };
        t["common/slider11Filler.png"] = [](Canvas &c, const Palette &p) { cell(c, p, true); };
        t["common/wheelCell_0.png"] = [](Canvas &c, const Palette &p) { cell(c, p, false); };
        t["common/wheelCell_1.png"] = [](Canvas &c, const Palette &p) { cell(c, p, true); };
        t["common/line.png"] = [](Canvas &c, const Palette &p) {
            // Even along its length: the scene stretches it to any length, also upright.
            const qreal w = c.sceneSize().width();
            c.painter().fillRect(QRectF(0, 0, w, 1), p.lineBright);
            c.painter().fillRect(QRectF(0, 1, w, 1), withAlpha(Qt::black, 0.5));
        };
        t["common/fileList.png"] = fileListPanel;
        t["common/fileListFrame.png"] = fileListFrame;
        t["common/inputValue.png"] = [](Canvas &c, const Palette &p) { well(c, p, rounded(area(c), 2)); };
        t["common/palette.png"] = [](Canvas &c, const Palette &p) {
            outline(c, rounded(area(c), 2), p.lineBright);
        };
        t["common/paletteIndex.png"] = [](Canvas &c, const Palette &) {
            const QPainterPath m = rounded(area(c), 1.5);
            c.painter().fillPath(m, QColor(245, 245, 245));
            outline(c, m, withAlpha(Qt::black, 0.85));
        };
        t["common/checkbox_0.png"] = [](Canvas &c, const Palette &p) { checkbox(c, p, false); };
        t["common/checkbox_1.png"] = [](Canvas &c, const Palette &p) { checkbox(c, p, true); };
        t["common/twoButtonFrame.png"] = smallFrame;
        t["common/buttonFrame.png"] = smallFrame;
        t["common/group4Base.png"] = [](Canvas &c, const Palette &p) { groupBase(c, p, 4); };
        t["common/group8Base.png"] = [](Canvas &c, const Palette &p) { groupBase(c, p, 8); };
        t["common/group4Filler.png"] = groupFiller;
        t["common/group8Filler.png"] = groupFiller;
        const std::pair<const char *, Icon> buttons[] = {
            {"common/reset", Icon::Reset}, {"common/apply", Icon::Apply},
            {"common/add", Icon::Add}, {"common/delete", Icon::Delete},
            {"common/record", Icon::Record}, {"common/stop", Icon::Stop},
            {"common/solidDelete", Icon::DeleteLine}, {"common/solidCut", Icon::Cut},
            {"common/solidPaste", Icon::Paste}, {"common/solidCopy", Icon::Copy}};
        for (const auto &[name, icon] : buttons) {
            const Icon i = icon;
            t[QString(name) + "_0.png"] = [i](Canvas &c, const Palette &p) { iconButton(c, p, i, false); };
            t[QString(name) + "_1.png"] = [i](Canvas &c, const Palette &p) { iconButton(c, p, i, true); };
        }
        const std::pair<const char *, Icon> bare[] = {
            {"list_up/appSetting", Icon::Settings}, {"list_up/appMinimize", Icon::Close}};
        for (const auto &[name, icon] : bare) {
            const Icon i = icon;
            t[QString(name) + "_0.png"] = [i](Canvas &c, const Palette &p) { iconButton(c, p, i, false, false); };
            t[QString(name) + "_1.png"] = [i](Canvas &c, const Palette &p) { iconButton(c, p, i, true, false); };
        }
        const std::pair<const char *, Icon> menuIcons[] = {
            {"list_fn/iconKey", Icon::Key}, {"list_fn/iconMacro", Icon::Macro},
            {"list_fn/iconColor", Icon::Colour}, {"list_fn/iconAuto", Icon::Auto}};
        for (const auto &[name, icon] : menuIcons) {
            const Icon i = icon;
            t[QString(name) + "_0.png"] = [i](Canvas &c, const Palette &p) { drawIcon(c, p, i, {0, 0}, false); };
            t[QString(name) + "_1.png"] = [i](Canvas &c, const Palette &p) { drawIcon(c, p, i, {0, 0}, true); };
        }
        t["list_up/listUpContainer.png"] = topBar;
        t["list_dn/listDnContainer.png"] = bottomBar;
        t["list_pf/listPfContainer.png"] = profileContainer;
        t["list_pf/profileFW_0.png"] = [](Canvas &c, const Palette &p) { strip(c, p, chamfered(area(c), 5, 0, 5, 0), false); };
        t["list_pf/profileFW_1.png"] = [](Canvas &c, const Palette &p) { strip(c, p, chamfered(area(c), 5, 0, 5, 0), true); };
        t["list_fn/funcButton_0.png"] = [](Canvas &c, const Palette &p) { funcButton(c, p, false); };
        t["list_fn/funcButton_1.png"] = [](Canvas &c, const Palette &p) { funcButton(c, p, true); };
        t["list_center/bgGlobalSetting.png"] = [](Canvas &c, const Palette &p) { pagePanel(c, p, 0.97); };
        t["list_center/bgKeydefine.png"] = [](Canvas &c, const Palette &p) { pagePanel(c, p, 0.8); };
        t["list_center/bgColor.png"] = colourPage;
        t["list_center/bgMacro.png"] = [](Canvas &c, const Palette &p) { pagePanel(c, p, 0.8); };
        t["list_center/bgCommon.png"] = commonPage;
        t["model_ms/colorMS.png"] = [](Canvas &c, const Palette &p) { mouseModel(c, p, true); };
        t["model_ms/keydefineMS.png"] = [](Canvas &c, const Palette &p) { mouseModel(c, p, false); };
        return t;
    }();
    return table;
}

} // namespace

void setLogoFont(const QString &family)
{
    g_logoFont = family;
}

bool drawPicture(Canvas &c, const Palette &pal, const QString &path)
{
    static const QRegularExpression key(QStringLiteral("^model_kb/k[0-9]+-([01])\\.png$"));
    const QRegularExpressionMatch m = key.match(path);
    if (m.hasMatch()) {
        if (m.captured(1) == QLatin1String("0"))
            keyCap(c, pal);
        else
            keyLit(c, pal);
        return true;
    }
    const auto it = drawings().constFind(path);
    if (it == drawings().constEnd())
        return false;
    (*it)(c, pal);
    return true;
}

} // namespace skins
