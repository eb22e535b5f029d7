#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "items/key_face.h"

// Writes the lighting preview's per-key light into the keys' faces, once a frame, in one
// call: the light (r, g, b and alpha per key, 0..255) is blended onto the keys' face
// colour, so every lit face is opaque, and a key whose light did not change since the
// last frame is left alone. A frame recolours a hundred keys; one property write each
// from the script cost more than the drawing.
class KeyLights : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit KeyLights(QObject *parent = nullptr);

    // The faces, by the index the light arrays use. Every face is written at the next
    // paint.
    Q_INVOKABLE void setFaces(const QList<QObject *> &faces);
    Q_INVOKABLE int faceCount() const { return int(m_faces.size()); }
    // Per key light; faceRgb is the colour of an unlit key face. A value missing or not a
    // number counts as 0, and each is rounded and kept within 0..255.
    Q_INVOKABLE void paint(const QList<double> &r, const QList<double> &g, const QList<double> &b,
                           const QList<double> &a, const QList<int> &faceRgb);
    // Every face is written at the next paint (the face colour changed with the skin).
    Q_INVOKABLE void invalidate();

private:
    QList<QPointer<KeyFace>> m_faces; // a key may go before its model tells
    std::vector<qint64> m_last;       // the light each face shows, packed; -1: to write
};
