// The preview's per-frame write of key lights into the key faces: the blend onto the key
// face, the values it is given as they come from the script, and which faces a frame
// touches.
#include "items/key_face.h"
#include "items/key_lights.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using Values = QList<double>;

struct Board
{
    explicit Board(int count)
    {
        QList<QObject *> list;
        for (int i = 0; i < count; ++i) {
            faces.push_back(std::make_unique<KeyFace>());
            list.append(faces.back().get());
        }
        lights.setFaces(list);
    }
    KeyFace &face(int i) { return *faces[size_t(i)]; }
    std::vector<std::unique_ptr<KeyFace>> faces;
    KeyLights lights;
};

const QList<int> kFace{28, 37, 48};

QList<int> rgb(const QColor &c) { return {c.red(), c.green(), c.blue()}; }

} // namespace

class TestKeyLights : public QObject
{
    Q_OBJECT
private slots:
    void lightIsBlendedOntoTheFace_data();
    void lightIsBlendedOntoTheFace();
    void unchangedLightLeavesTheFaceAlone();
    void invalidateWritesEveryFaceAgain();
    void newFacesAreAllWritten();
    void goneOrForeignFacesAreSkipped();
};

// One key, given as the script gives it: any number, rounded half up, kept in 0..255.
void TestKeyLights::lightIsBlendedOntoTheFace_data()
{
    QTest::addColumn<Values>("light"); // r, g, b, alpha
    QTest::addColumn<bool>("lit");
    QTest::addColumn<QList<int>>("shown");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("full alpha: the light itself") << Values{255, 0, 128, 255} << true << QList<int>{255, 0, 128};
    QTest::newRow("half alpha: half way from the face") << Values{255, 255, 255, 127.5} << true
                                                        << QList<int>{142, 146, 152};
    QTest::newRow("alpha 0: dark") << Values{255, 255, 255, 0} << false << QList<int>{};
    QTest::newRow("alpha below half a step: dark") << Values{255, 0, 0, 0.4} << false << QList<int>{};
    QTest::newRow("out of range: clamped") << Values{300, -20, 255.4, 999} << true << QList<int>{255, 0, 255};
    QTest::newRow("not a number: 0") << Values{nan, 255, 0, 255} << true << QList<int>{0, 255, 0};
    QTest::newRow("alpha not a number: dark") << Values{255, 255, 255, nan} << false << QList<int>{};
}

void TestKeyLights::lightIsBlendedOntoTheFace()
{
    QFETCH(Values, light);
    QFETCH(bool, lit);
    QFETCH(QList<int>, shown);
    Board board(1);
    board.face(0).setColor(Qt::magenta);
    board.lights.paint({light[0]}, {light[1]}, {light[2]}, {light[3]}, kFace);
    QCOMPARE(board.face(0).isLit(), lit);
    if (lit) {
        QCOMPARE(rgb(board.face(0).color()), shown);
        QCOMPARE(board.face(0).color().alpha(), 255); // opaque: nothing beneath is drawn
    }
}

// A frame writes only the keys whose light changed: the others are not touched, which
// keeps their faces out of the frame's repaint.
void TestKeyLights::unchangedLightLeavesTheFaceAlone()
{
    Board board(3);
    board.lights.paint({10, 20, 30}, {0, 0, 0}, {0, 0, 0}, {255, 255, 0}, kFace);
    QSignalSpy recoloured0(&board.face(0), &KeyFace::colorChanged);
    QSignalSpy recoloured1(&board.face(1), &KeyFace::colorChanged);
    QSignalSpy lit2(&board.face(2), &KeyFace::litChanged);
    // Key 0 as before, key 1 brighter, key 2 still dark (another colour, alpha 0).
    board.lights.paint({10, 21, 99}, {0, 0, 0}, {0, 0, 0}, {255, 255, 0}, kFace);
    QCOMPARE(recoloured0.count(), 0);
    QCOMPARE(recoloured1.count(), 1);
    QCOMPARE(rgb(board.face(1).color()), (QList<int>{21, 0, 0}));
    QCOMPARE(lit2.count(), 0);
    QVERIFY(!board.face(2).isLit());
    // Dark, then lit again in the colour it had: shown lit again.
    board.lights.paint({10, 21, 99}, {0, 0, 0}, {0, 0, 0}, {0, 255, 0}, kFace);
    QVERIFY(!board.face(0).isLit());
    board.lights.paint({10, 21, 99}, {0, 0, 0}, {0, 0, 0}, {255, 255, 0}, kFace);
    QVERIFY(board.face(0).isLit());
    QCOMPARE(rgb(board.face(0).color()), (QList<int>{10, 0, 0}));
}

// The skin changed the face colour: the same light is blended again onto the new face.
void TestKeyLights::invalidateWritesEveryFaceAgain()
{
    Board board(2);
    const Values half{255, 127.5};
    board.lights.paint({0, 0}, {0, 0}, {0, 0}, half, kFace);
    const QList<int> otherFace{38, 31, 24};
    board.lights.paint({0, 0}, {0, 0}, {0, 0}, half, otherFace);
    QCOMPARE(rgb(board.face(1).color()), (QList<int>{14, 18, 24})); // still the old face's blend
    board.lights.invalidate();
    board.lights.paint({0, 0}, {0, 0}, {0, 0}, half, otherFace);
    QCOMPARE(rgb(board.face(0).color()), (QList<int>{0, 0, 0}));
    QCOMPARE(rgb(board.face(1).color()), (QList<int>{19, 15, 12}));
}

// New keys get their light at the next frame even where it equals the old keys' light;
// light arrays shorter than the keyboard leave the keys beyond them dark.
void TestKeyLights::newFacesAreAllWritten()
{
    Board board(2);
    board.lights.paint({50, 50}, {0, 0}, {0, 0}, {255, 255}, kFace);
    KeyFace fresh0, fresh1, fresh2;
    fresh2.setLit(true);
    board.lights.setFaces({&fresh0, &fresh1, &fresh2});
    QCOMPARE(board.lights.faceCount(), 3);
    board.lights.paint({50, 50}, {0, 0}, {0, 0}, {255, 255}, kFace);
    QVERIFY(fresh0.isLit());
    QVERIFY(fresh1.isLit());
    QCOMPARE(rgb(fresh1.color()), (QList<int>{50, 0, 0}));
    QVERIFY(!fresh2.isLit());
}

// A key that went away, or an entry that is no key face, is passed over.
void TestKeyLights::goneOrForeignFacesAreSkipped()
{
    auto gone = std::make_unique<KeyFace>();
    QObject foreign;
    KeyFace kept;
    KeyLights lights;
    lights.setFaces({gone.get(), &foreign, nullptr, &kept});
    gone.reset();
    lights.paint({1, 2, 3, 4}, {0, 0, 0, 0}, {0, 0, 0, 0}, {255, 255, 255, 255}, kFace);
    QVERIFY(kept.isLit());
    QCOMPARE(rgb(kept.color()), (QList<int>{4, 0, 0}));
}

QTEST_MAIN(TestKeyLights)
#include "tst_key_lights.moc"
