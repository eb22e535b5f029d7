#include "sound/audio_presence.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace sound {

namespace {

bool exists(const QString &path)
{
    // Sockets and device files count: QFileInfo::exists is true for any kind of entry.
    return !path.isEmpty() && QFileInfo::exists(path);
}

// A device file (or, in the tests, a plain file) named like `pattern` in `folder`; an
// unset folder has none.
bool hasEntry(const QString &folder, const QString &pattern)
{
    return !folder.isEmpty() && !QDir(folder).entryList({pattern}, QDir::System | QDir::Files).isEmpty();
}

// A `default-server = ...` line that is not commented out.
bool namesServer(const QString &configFile)
{
    QFile file(configFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    static const QRegularExpression line(QStringLiteral(R"(^\s*default-server\s*=\s*\S)"));
    while (!file.atEnd()) {
        if (line.match(QString::fromUtf8(file.readLine())).hasMatch())
            return true;
    }
    return false;
}

} // namespace

AudioPlaces AudioPlaces::ofThisProcess()
{
    AudioPlaces places;
    places.runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    places.pulseServer = qEnvironmentVariable("PULSE_SERVER");
    places.systemPulseSocket = QStringLiteral("/run/pulse/native");
    places.soundDevices = QStringLiteral("/dev/snd");
    places.ossDevices = QStringLiteral("/dev");
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (!config.isEmpty())
        places.pulseClientConfigs << config + QStringLiteral("/pulse/client.conf");
    places.pulseClientConfigs << QStringLiteral("/etc/pulse/client.conf");
    const QDir drop(QStringLiteral("/etc/pulse/client.conf.d"));
    for (const QString &name : drop.entryList({QStringLiteral("*.conf")}, QDir::Files))
        places.pulseClientConfigs << drop.filePath(name);
    return places;
}

bool mayHaveOutput(const AudioPlaces &places)
{
    if (!places.pulseServer.trimmed().isEmpty())
        return true;
    if (!places.runtimeDir.isEmpty()) {
        const QDir runtime(places.runtimeDir);
        // PulseAudio's socket (also what PipeWire's PulseAudio server offers), PipeWire's own.
        if (exists(runtime.filePath(QStringLiteral("pulse/native")))
            || exists(runtime.filePath(QStringLiteral("pipewire-0"))))
            return true;
    }
    if (exists(places.systemPulseSocket))
        return true;
    for (const QString &config : places.pulseClientConfigs) {
        if (namesServer(config))
            return true;
    }
    // ALSA playback devices are pcmC<card>D<device>p; OSS ones dsp, dsp1, ...
    return hasEntry(places.soundDevices, QStringLiteral("pcmC*D*p"))
        || hasEntry(places.ossDevices, QStringLiteral("dsp*"));
}

} // namespace sound
