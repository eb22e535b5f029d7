// The sound slots: which player plays which file, replays, the background loop, the
// switch, and a real Qt Multimedia player with good, broken and missing files.
#include "view/myqquickview.h"
#include "view_test_support.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QtEndian>
#include <QtTest>

namespace {

using Log = std::shared_ptr<QStringList>;

// Records what the view asks of it; the test ends a sound by calling end().
class FakeChannel final : public SoundChannel {
public:
    FakeChannel(int index_, Log log_) : index(index_), log(std::move(log_)) {}
    void clear() override { *log << QStringLiteral("%1 clear").arg(index); }
    void setSource(const QString &file) override { *log << QStringLiteral("%1 source %2").arg(index).arg(file); }
    void play() override { *log << QStringLiteral("%1 play").arg(index); }
    void end()
    {
        if (finished)
            finished();
    }

private:
    int index;
    Log log;
};

// A real player whose calls and natural ends are counted.
class CountingChannel final : public SoundChannel {
public:
    CountingChannel(int index_, Log log_) : index(index_), log(std::move(log_)), inner(myQQuickView::createMultimediaChannel())
    {
        inner->finished = [this] {
            *log << QStringLiteral("%1 end").arg(index);
            if (finished)
                finished();
        };
    }
    void clear() override { inner->clear(); }
    void setSource(const QString &file) override { inner->setSource(file); }
    void play() override
    {
        *log << QStringLiteral("%1 play").arg(index);
        inner->play();
    }

private:
    int index;
    Log log;
    std::unique_ptr<SoundChannel> inner;
};

// A mono 16-bit PCM file of the given length.
QByteArray wav(int ms)
{
    const quint32 rate = 8000;
    const quint32 dataBytes = rate * 2 * quint32(ms) / 1000;
    QByteArray out;
    auto u32 = [&out](quint32 v) { v = qToLittleEndian(v); out.append(reinterpret_cast<const char *>(&v), 4); };
    auto u16 = [&out](quint16 v) { v = qToLittleEndian(v); out.append(reinterpret_cast<const char *>(&v), 2); };
    out += "RIFF";
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(dataBytes);
    out += QByteArray(int(dataBytes), '\0');
    return out;
}

// GStreamer's and PulseAudio's threads are not instrumented for ThreadSanitizer, which then
// reports their internal hand-overs (and its lock tracker overflows on their recursive
// locks). The real player runs in the other builds; the view's own sound logic is covered
// by the recording channels everywhere.
#if defined(__SANITIZE_THREAD__)
constexpr bool kRealSoundStack = false;
#else
constexpr bool kRealSoundStack = true;
#endif

int count(const QStringList &log, const QString &entry)
{
    return int(log.count(entry));
}

} // namespace

class TestViewSound : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Installation> inst;
    std::unique_ptr<myQQuickView> view;
    Log log;
    std::array<FakeChannel *, 5> fakes{};

    void useFakes()
    {
        view->setSoundChannelFactory([this](int i) {
            auto c = std::make_unique<FakeChannel>(i, log);
            fakes[size_t(i)] = c.get();
            return c;
        });
    }

private slots:
    void init()
    {
        inst = std::make_unique<Installation>();
        view = std::make_unique<myQQuickView>();
        log = std::make_shared<QStringList>();
        fakes.fill(nullptr);
        useFakes();
    }
    void cleanup()
    {
        view.reset();
        inst.reset();
    }

    void eachNumberPlaysItsFile_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("0 is the music") << 0 << QStringList{"0 source ./modules/media/00.mp3", "0 play"};
        for (int i = 1; i <= 4; ++i)
            QTest::addRow("%d", i) << i
                                   << QStringList{QStringLiteral("%1 clear").arg(i),
                                                  QStringLiteral("%1 source ./modules/media/0%1.wav").arg(i),
                                                  QStringLiteral("%1 play").arg(i)};
        QTest::newRow("5 does nothing") << 5 << QStringList();
        QTest::newRow("255 does nothing") << 255 << QStringList();
    }
    void eachNumberPlaysItsFile()
    {
        QFETCH(int, index);
        QFETCH(QStringList, expected);
        view->playMedia_Index(uchar(index));
        QCOMPARE(*log, expected);
    }

    void replayRestartsOnTheSamePlayer()
    {
        view->playMedia_Index(4);
        view->playMedia_Index(4);
        const QStringList once{"4 clear", "4 source ./modules/media/04.wav", "4 play"};
        QCOMPARE(*log, once + once);
        // Different numbers play side by side: one does not stop the other.
        log->clear();
        view->playMedia_Index(2);
        QVERIFY(!log->join('|').contains(QStringLiteral("4 ")));
    }

    void switchedOff()
    {
        view->setEnableAudio(false);
        QVERIFY(!view->isAudioEnabled());
        for (int i = 0; i <= 4; ++i)
            view->playMedia_Index(uchar(i));
        QCOMPARE(*log, QStringList());
        // The background slot itself does not look at the switch.
        view->playMedia_Background();
        QCOMPARE(*log, (QStringList{"0 source ./modules/media/00.mp3", "0 play"}));
    }

    void startSoundLeadsIntoMusicEvenWhenSwitchedOffMeanwhile()
    {
        view->playMedia_Index(1);
        view->setEnableAudio(false);
        log->clear();
        fakes[1]->end();
        QCOMPARE(*log, (QStringList{"0 source ./modules/media/00.mp3", "0 play"}));
    }

    void musicLoops()
    {
        view->playMedia_Background();
        QTest::qWait(1100); // a real piece of music, not a file that ends at once
        log->clear();
        fakes[0]->end();
        QCOMPARE(*log, (QStringList{"0 source ./modules/media/00.mp3", "0 play"}));
    }

    void musicThatEndsAtOnceIsRetriedSpacedThenGivenUp()
    {
        view->playMedia_Background();
        int plays = 1;
        for (int attempt = 0; attempt < 2; ++attempt) {
            log->clear();
            fakes[0]->end();
            QCOMPARE(*log, QStringList()); // not again at once
            QTRY_COMPARE_WITH_TIMEOUT(count(*log, "0 play"), 1, 3000);
            ++plays;
        }
        log->clear();
        fakes[0]->end(); // third quick end: given up
        QTest::qWait(1500);
        QCOMPARE(*log, QStringList());
        QCOMPARE(plays, 3);
        // The scene asking again starts afresh.
        view->playMedia_Index(0);
        QCOMPARE(count(*log, "0 play"), 1);
    }

    void clearStopsEverythingAndCancelsPendingRestart()
    {
        view->playMedia_Background();
        view->playMedia_Index(3);
        fakes[0]->end(); // ends at once: a restart is pending
        log->clear();
        view->clearAllMedia();
        QCOMPARE(*log, (QStringList{"0 clear", "1 clear", "2 clear", "3 clear", "4 clear"}));
        log->clear();
        QTest::qWait(1500);
        QCOMPARE(*log, QStringList());
    }

    void noPlayersBeforeTheFirstSound()
    {
        QVERIFY(!view->soundChannel(0));
        view->clearAllMedia();
        QCOMPARE(*log, QStringList());
        view->playMedia_Index(2);
        QVERIFY(view->soundChannel(0));
        QVERIFY(!view->soundChannel(5));
    }

    void noAudioOutputMeansSilence()
    {
        if (!kRealSoundStack)
            QSKIP("the system sound stack is not instrumented for ThreadSanitizer");
        if (!QMediaDevices::audioOutputs().isEmpty())
            QSKIP("this machine has an audio output");
        auto fresh = std::make_unique<myQQuickView>(); // the default players
        Installation::write(inst->path("modules/media/01.wav"), wav(100));
        fresh->playMedia_Index(1);
        fresh->playMedia_Index(0);
        fresh->clearAllMedia();
        QVERIFY(!fresh->soundChannel(1));
    }

    // A real Qt Multimedia player, made even without an audio output (GStreamer then
    // plays silently).
    void realPlayer_data()
    {
        QTest::addColumn<QByteArray>("music");
        QTest::addColumn<bool>("loops");
        QTest::newRow("looping music") << wav(1200) << true;
        QTest::newRow("broken file") << QByteArray("this is no sound at all") << false;
        QTest::newRow("empty file") << QByteArray() << false;
        QTest::newRow("very short music") << wav(20) << false;
    }
    void realPlayer()
    {
        if (!kRealSoundStack)
            QSKIP("the system sound stack is not instrumented for ThreadSanitizer");
        QFETCH(QByteArray, music);
        QFETCH(bool, loops);
        Installation::write(inst->path("modules/media/00.mp3"), music);
        Installation::write(inst->path("modules/media/01.wav"), wav(150));
        view->setSoundChannelFactory([this](int i) { return std::make_unique<CountingChannel>(i, log); });
        view->playMedia_Index(1); // the start sound leads into the music
        QTRY_COMPARE_WITH_TIMEOUT(count(*log, "1 end"), 1, 10000);
        if (loops) {
            QTRY_VERIFY_WITH_TIMEOUT(count(*log, "0 end") >= 2 && count(*log, "0 play") >= 3, 15000);
        } else {
            // Whatever the player makes of the file: a few spaced attempts, no busy loop.
            QTest::qWait(3500);
            QVERIFY2(count(*log, "0 play") <= 5, qPrintable(log->join(", ")));
        }
        view->clearAllMedia();
        log->clear();
        QTest::qWait(1500);
        QCOMPARE(count(*log, "0 play"), 0);
    }

    void realPlayerMissingFiles()
    {
        if (!kRealSoundStack)
            QSKIP("the system sound stack is not instrumented for ThreadSanitizer");
        view->setSoundChannelFactory([this](int i) { return std::make_unique<CountingChannel>(i, log); });
        for (int i = 0; i <= 4; ++i)
            view->playMedia_Index(uchar(i));
        QTest::qWait(1000);
        QCOMPARE(count(*log, "0 play"), 1);
        QCOMPARE(count(*log, "1 end"), 0);
        view->clearAllMedia();
    }
};

QTEST_MAIN(TestViewSound)
#include "tst_view_sound.moc"
