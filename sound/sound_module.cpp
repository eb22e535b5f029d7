#include "sound/audio_presence.h"
#include "sound/sound_channel.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QLibrary>

namespace sound {

namespace {

struct Module {
    QLibrary library;
    OutputAvailableFn outputAvailable = nullptr;
    CreateChannelFn createChannel = nullptr;
    bool tried = false;
};

Module &module()
{
    static Module m;
    return m;
}

// Beside the program (a build, or a copy unpacked anywhere), in the installation, and,
// for a program of the build itself (tests run from their own folders), where the build
// put it. An installed program never loads a library from the folder it was built in.
QStringList candidates()
{
    const QString dir = QCoreApplication::applicationDirPath();
    QStringList out{dir + QStringLiteral("/libr5sound.so"), dir + QStringLiteral("/" R5_SOUND_MODULE_FROM_BIN)};
    if (dir.startsWith(QStringLiteral(R5_BUILD_DIR "/")))
        out << QStringLiteral(R5_SOUND_MODULE_BUILT);
    return out;
}

} // namespace

bool moduleLoaded()
{
    Module &m = module();
    if (m.tried)
        return m.createChannel != nullptr;
    m.tried = true;
    for (const QString &path : candidates()) {
        if (!QFileInfo(path).isFile())
            continue;
        m.library.setFileName(path);
        if (!m.library.load())
            continue;
        m.outputAvailable = reinterpret_cast<OutputAvailableFn>(m.library.resolve(kOutputAvailable));
        m.createChannel = reinterpret_cast<CreateChannelFn>(m.library.resolve(kCreateChannel));
        if (m.outputAvailable && m.createChannel)
            return true;
        m.library.unload();
    }
    m.outputAvailable = nullptr;
    m.createChannel = nullptr;
    qDebug().noquote() << "No sound: the sound module libr5sound.so was not found";
    return false;
}

bool outputAvailable()
{
    // Where nothing could be heard, the module is not loaded only to say so.
    return mayHaveOutput(AudioPlaces::ofThisProcess()) && moduleLoaded() && module().outputAvailable();
}

std::unique_ptr<SoundChannel> createChannel()
{
    if (!moduleLoaded())
        return nullptr;
    return std::unique_ptr<SoundChannel>(module().createChannel());
}

} // namespace sound
