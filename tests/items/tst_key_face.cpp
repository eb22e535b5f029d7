// The preview's key face: what it paints lit and dark, and how its label fits the face.
#include "items/key_face.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

namespace {

QFont boldPixels(int px)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(px);
    f.setBold(true);
    return f;
}

// A face of the given size with a bold label in white.
void label(KeyFace &face, QSizeF size, int pixels, const QString &text)
{
    face.setSize(size);
    face.setFont(boldPixels(pixels));
    face.setTextColor(Qt::white);
    face.setText(text);
}

// What the face paints, on a transparent ground of its size.
QImage painted(KeyFace &face)
{
    QImage image(int(face.width()), int(face.height()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    face.paint(&painter);
    return image;
}

// Columns of the image where the label left ink (any pixel unlike the corner's).
QPair<int, int> inkColumns(const QImage &image)
{
    const QRgb ground = image.pixel(0, 0);
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != ground) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return { first, last };
}

} // namespace

class TestKeyFace : public QObject
{
    Q_OBJECT
private slots:
    void litFaceIsOpaqueInItsColour();
    void darkFaceShowsOnlyTheLabel();
    void recolourWhileDarkShowsOnceLit();
    void labelShrinksToFitTheFace_data();
    void labelShrinksToFitTheFace();
    void labelIsCentred();
    void paintedLabelFollowsChanges();
    void labelIsSharpOnAScaledScreen();
};

void TestKeyFace::litFaceIsOpaqueInItsColour()
{
    KeyFace face;
    label(face, QSizeF(24, 24), 10, QStringLiteral("A"));
    face.setColor(QColor(10, 200, 30));
    face.setLit(true);
    // Opaque painting tells the renderer nothing beneath needs drawing: it must then
    // cover every pixel.
    QVERIFY(face.opaquePainting());
    const QImage image = painted(face);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(qAlpha(image.pixel(x, y)), 255);
    QCOMPARE(QColor(image.pixel(0, 0)), QColor(10, 200, 30));
    QCOMPARE(QColor(image.pixel(23, 23)), QColor(10, 200, 30));
}

void TestKeyFace::darkFaceShowsOnlyTheLabel()
{
    KeyFace face;
    label(face, QSizeF(24, 24), 10, QStringLiteral("W"));
    face.setColor(Qt::red);
    face.setLit(true);
    face.setLit(false);
    QVERIFY(!face.opaquePainting());
    const QImage image = painted(face);
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(23, 0)), 0);
    // The label is there, and nothing of the red.
    const auto ink = inkColumns(image);
    QVERIFY(ink.first > 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            QVERIFY2(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p), "a dark face paints no light");
        }
}

void TestKeyFace::recolourWhileDarkShowsOnceLit()
{
    KeyFace face;
    face.setSize(QSizeF(20, 20));
    QSignalSpy colours(&face, &KeyFace::colorChanged);
    face.setColor(QColor(0, 0, 255));
    face.setColor(QColor(0, 0, 255));
    QCOMPARE(colours.count(), 1);
    QCOMPARE(qAlpha(painted(face).pixel(10, 10)), 0);
    face.setLit(true);
    QCOMPARE(QColor(painted(face).pixel(10, 10)), QColor(0, 0, 255));
}

void TestKeyFace::labelShrinksToFitTheFace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("minimum");

    QTest::newRow("short label, wide face") << QStringLiteral("A") << 40 << 7;
    QTest::newRow("long label, narrow face") << QStringLiteral("ScrLk") << 24 << 7;
    QTest::newRow("long label, wide face") << QStringLiteral("Caps Lock") << 80 << 7;
    QTest::newRow("too long even at the minimum") << QStringLiteral("Application") << 16 << 7;
    QTest::newRow("minimum above the given size") << QStringLiteral("PgDn") << 10 << 14;
    QTest::newRow("empty label") << QString() << 24 << 7;
}

void TestKeyFace::labelShrinksToFitTheFace()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(int, minimum);
    const int given = 12;

    KeyFace face;
    face.setFont(boldPixels(given));
    face.setMinimumPixelSize(minimum);
    face.setText(text);
    face.setSize(QSizeF(width, 24));

    // Largest size at or under the given one that fits, but never under the minimum (nor
    // over the given size when the minimum is larger).
    const auto advance = [&](int px) { return QFontMetricsF(boldPixels(px)).horizontalAdvance(text); };
    int expected = given;
    const int floor = qMin(minimum, given);
    while (expected > floor && advance(expected) > width)
        --expected;
    QCOMPARE(face.fittedPixelSize(), expected);
    QVERIFY(expected == floor || advance(expected) <= width);
    if (expected < given)
        QVERIFY(advance(expected + 1) > width);

    // A wider face gives the label its full size again.
    face.setWidth(400);
    QCOMPARE(face.fittedPixelSize(), given);
}

void TestKeyFace::labelIsCentred()
{
    KeyFace face;
    label(face, QSizeF(40, 24), 10, QStringLiteral("M"));
    const auto ink = inkColumns(painted(face));
    QVERIFY(ink.first >= 0);
    const int left = ink.first, right = face.width() - 1 - ink.second;
    QVERIFY2(qAbs(left - right) <= 2, qPrintable(QStringLiteral("margins %1 and %2").arg(left).arg(right)));
}

// The label is drawn once and then reused: a new text or colour must still show at the
// next paint.
void TestKeyFace::paintedLabelFollowsChanges()
{
    KeyFace face;
    label(face, QSizeF(40, 24), 12, QStringLiteral("I"));
    const auto narrow = inkColumns(painted(face));
    face.setText(QStringLiteral("WWW"));
    const auto wide = inkColumns(painted(face));
    QVERIFY(wide.second - wide.first > narrow.second - narrow.first + 10);

    face.setTextColor(QColor(255, 0, 0));
    const QImage red = painted(face);
    bool sawRed = false;
    for (int y = 0; y < red.height(); ++y)
        for (int x = 0; x < red.width(); ++x) {
            const QRgb p = red.pixel(x, y);
            QCOMPARE(qGreen(p), 0);
            sawRed = sawRed || qRed(p) > 128;
        }
    QVERIFY(sawRed);
}

void TestKeyFace::labelIsSharpOnAScaledScreen()
{
    KeyFace face;
    label(face, QSizeF(40, 24), 10, QStringLiteral("WW"));
    const auto single = inkColumns(painted(face));

    // As on a 200 % screen: twice the pixels, the same layout in units.
    QImage image(80, 48, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        face.paint(&painter);
    }
    image.setDevicePixelRatio(1);
    const auto doubled = inkColumns(image);
    const int singleWidth = single.second - single.first + 1;
    const int doubledWidth = doubled.second - doubled.first + 1;
    QVERIFY2(qAbs(doubledWidth - 2 * singleWidth) <= 3,
             qPrintable(QStringLiteral("%1 px at 1x, %2 px at 2x").arg(singleWidth).arg(doubledWidth)));
    // Drawn at the screen's pixels, not enlarged from a 1x picture, which would repeat
    // every column of ink twice.
    bool pairsDiffer = false;
    for (int x = doubled.first - doubled.first % 2; x + 1 <= doubled.second && !pairsDiffer; x += 2)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != image.pixel(x + 1, y)) {
                pairsDiffer = true;
                break;
            }
    QVERIFY(pairsDiffer);
}

QTEST_MAIN(TestKeyFace)
#include "tst_key_face.moc"
