// Whether the window may skip loading Qt Multimedia: only when a made-up file system shows
// no way at all to play a sound.
#include "sound/audio_presence.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

void touch(const QString &path, const QByteArray &content = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

class TestAudioPresence : public QObject {
    Q_OBJECT

private slots:
    void outputsAreFoundWhereverTheyShow_data()
    {
        // Files to make under the temporary root ("name" or "name=content"), the
        // environment's PULSE_SERVER, and the answer.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("pulseServer");
        QTest::addColumn<bool>("maybe");
        QTest::newRow("nothing at all") << QStringList() << QString() << false;
        QTest::newRow("capture and control devices only")
            << QStringList{"snd/controlC0", "snd/pcmC0D0c", "snd/timer", "snd/seq"} << QString() << false;
        QTest::newRow("runtime folder without sockets") << QStringList{"runtime/bus", "runtime/dconf/user"} << QString()
                                                        << false;
        QTest::newRow("client.conf with the server commented out")
            << QStringList{"config/client.conf=; default-server =\n# default-server = tcp:host\nautospawn = no\n"}
            << QString() << false;
        QTest::newRow("a blank PULSE_SERVER") << QStringList() << QString("  ") << false;
        QTest::newRow("PulseAudio socket") << QStringList{"runtime/pulse/native"} << QString() << true;
        QTest::newRow("PipeWire socket") << QStringList{"runtime/pipewire-0"} << QString() << true;
        QTest::newRow("system-wide PulseAudio") << QStringList{"system/native"} << QString() << true;
        QTest::newRow("ALSA playback device") << QStringList{"snd/controlC1", "snd/pcmC1D3p"} << QString() << true;
        QTest::newRow("OSS device") << QStringList{"oss/dsp"} << QString() << true;
        QTest::newRow("PULSE_SERVER") << QStringList() << QString("tcp:10.0.0.2") << true;
        QTest::newRow("client.conf naming a server")
            << QStringList{"config/client.conf=# a comment\n  default-server = unix:/srv/pulse\n"} << QString()
            << true;
    }
    void outputsAreFoundWhereverTheyShow()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, pulseServer);
        QFETCH(bool, maybe);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        for (const QString &entry : files) {
            const qsizetype eq = entry.indexOf(QLatin1Char('='));
            touch(root.filePath(eq < 0 ? entry : entry.left(eq)), eq < 0 ? QByteArray() : entry.mid(eq + 1).toUtf8());
        }
        sound::AudioPlaces places;
        places.runtimeDir = root.filePath("runtime");
        places.pulseServer = pulseServer;
        places.systemPulseSocket = root.filePath("system/native");
        places.soundDevices = root.filePath("snd");
        places.ossDevices = root.filePath("oss");
        places.pulseClientConfigs = {root.filePath("config/client.conf"), root.filePath("missing/client.conf")};
        QCOMPARE(sound::mayHaveOutput(places), maybe);
    }

    // An unset runtime folder must not make the sockets' paths relative to the current
    // folder, where a file of that name could be anything.
    void unsetRuntimeFolderIsNotTheCurrentFolder()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        touch(root.filePath("pulse/native"));
        touch(root.filePath("pipewire-0"));
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(root.path()));
        sound::AudioPlaces places; // every place empty
        const bool maybe = sound::mayHaveOutput(places);
        QDir::setCurrent(before);
        QVERIFY(!maybe);
    }
};

QTEST_GUILESS_MAIN(TestAudioPresence)
#include "tst_audio_presence.moc"
