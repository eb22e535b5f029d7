#include "items/key_face.h"

#include <QFontMetricsF>
#include <QPainter>

KeyFace::KeyFace(QQuickItem *parent) : QQuickPaintedItem(parent) {}

void KeyFace::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    if (m_lit)
        update();
    emit colorChanged();
}

void KeyFace::setLit(bool lit)
{
    if (lit == m_lit)
        return;
    m_lit = lit;
    setOpaquePainting(lit);
    update();
    emit litChanged();
}

void KeyFace::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    labelChanged();
    emit textChanged();
}

void KeyFace::setTextColor(const QColor &color)
{
    if (color == m_textColor)
        return;
    m_textColor = color;
    labelChanged();
    emit textColorChanged();
}

void KeyFace::setFont(const QFont &font)
{
    if (font == m_font)
        return;
    m_font = font;
    labelChanged();
    emit fontChanged();
}

void KeyFace::setMinimumPixelSize(int size)
{
    if (size == m_minimumPixelSize)
        return;
    m_minimumPixelSize = size;
    labelChanged();
    emit minimumPixelSizeChanged();
}

void KeyFace::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width())
        labelChanged();
}

void KeyFace::labelChanged()
{
    m_fitStale = true;
    m_labelImage = QImage();
    update();
}

const QFont &KeyFace::fittedFont() const
{
    if (!m_fitStale)
        return m_fitted;
    m_fitStale = false;
    m_fitted = m_font;
    // A font given in points (the default) counts as its pixel size on a 96 dpi screen.
    int size = m_font.pixelSize() > 0 ? m_font.pixelSize() : qRound(m_font.pointSizeF() * 96 / 72);
    const int floor = qMax(1, qMin(m_minimumPixelSize, size));
    m_fitted.setPixelSize(size);
    const qreal room = width();
    while (size > floor && QFontMetricsF(m_fitted).horizontalAdvance(m_text) > room)
        m_fitted.setPixelSize(--size);
    return m_fitted;
}

const QImage &KeyFace::labelImage(qreal scale)
{
    const QSize pixels = (size() * scale).toSize();
    if (!m_labelImage.isNull() && m_labelImage.size() == pixels && m_labelImage.devicePixelRatio() == scale)
        return m_labelImage;
    m_labelImage = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_labelImage.setDevicePixelRatio(scale);
    m_labelImage.fill(Qt::transparent);
    if (!m_labelImage.isNull()) {
        QPainter painter(&m_labelImage);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QFont &font = fittedFont();
        painter.setFont(font);
        painter.setPen(m_textColor);
        // One line, centred on the face.
        const QFontMetricsF metrics(font);
        const QPointF baseline((width() - metrics.horizontalAdvance(m_text)) / 2,
                               (height() - metrics.height()) / 2 + metrics.ascent());
        painter.drawText(baseline, m_text);
    }
    return m_labelImage;
}

void KeyFace::paint(QPainter *painter)
{
    if (m_lit)
        painter->fillRect(QRectF(0, 0, width(), height()), m_color);
    if (m_text.isEmpty() || width() <= 0 || height() <= 0)
        return;
    // Pixels per unit where the face is painted: the screen's scale, and any the scene
    // graph applies on top.
    const qreal scale = painter->device()->devicePixelRatioF() * painter->transform().m11();
    painter->drawImage(QPointF(0, 0), labelImage(scale > 0 ? scale : 1));
}
