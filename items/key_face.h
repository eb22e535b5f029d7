#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The face of one key of the lighting preview: its light and its label in one item.
// While lit it paints opaquely, so the scene's renderer draws nothing beneath it and keeps
// no translucent label above a changing light; dark, it shows the label alone over the
// key's picture. A recolour repaints this one small item.
class KeyFace : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool lit READ isLit WRITE setLit NOTIFY litChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY textColorChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    // A label wider than the face shrinks, down to this size, rather than run over it.
    Q_PROPERTY(int minimumPixelSize READ minimumPixelSize WRITE setMinimumPixelSize NOTIFY minimumPixelSizeChanged)

public:
    explicit KeyFace(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    bool isLit() const { return m_lit; }
    void setLit(bool lit);
    QString text() const { return m_text; }
    void setText(const QString &text);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    int minimumPixelSize() const { return m_minimumPixelSize; }
    void setMinimumPixelSize(int size);
    // The pixel size the label gets after shrinking to fit.
    int fittedPixelSize() const { return fittedFont().pixelSize(); }

    void paint(QPainter *painter) override;

signals:
    void colorChanged();
    void litChanged();
    void textChanged();
    void textColorChanged();
    void fontChanged();
    void minimumPixelSizeChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    // The label is fitted and drawn again when next painted: a key gets its text, font and
    // size one property at a time while it is made, and is fitted once, not at each.
    void labelChanged();
    const QFont &fittedFont() const;
    // The label drawn once at the painter's pixel scale; a recolour then blends this
    // picture instead of drawing the glyphs again.
    const QImage &labelImage(qreal scale);

    QColor m_color = Qt::black;
    bool m_lit = false;
    QString m_text;
    QColor m_textColor = Qt::white;
    QFont m_font;
    int m_minimumPixelSize = 7;
    mutable QFont m_fitted;
    mutable bool m_fitStale = true;
    QImage m_labelImage; // empty: to be drawn again
};
