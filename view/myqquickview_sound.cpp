// Feedback sounds and the looping background music, on five players made at the first
// sound (Qt Multimedia, from the sound module loaded then). A machine without an audio
// output stays silent: no players are made there, since some Qt Multimedia backends crash
// without a device.
#include "view/myqquickview.h"

#include "store/paths.h"

#include <QTimer>

#include <chrono>

namespace {

// Player n plays file n.
QString soundFile(int index)
{
    if (index == 0)
        return paths::mediaDir() + QStringLiteral("/00.mp3");
    return paths::mediaDir() + QStringLiteral("/0%1.wav").arg(index);
}

// Music that ends sooner than this after its start did not really play (an empty or
// broken file); its restarts are spaced and soon given up rather than repeated at once.
constexpr qint64 kShortestLoopMs = 1000;
constexpr int kRetrySpacingMs = 1000;
constexpr int kMaxQuickEnds = 3;

qint64 nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

std::unique_ptr<SoundChannel> myQQuickView::createMultimediaChannel()
{
    return sound::createChannel();
}

void myQQuickView::setSoundChannelFactory(SoundChannelFactory factory)
{
    for (auto &player : players)
        player.reset();
    soundFactory = std::move(factory);
}

SoundChannel *myQQuickView::soundChannel(int index) const
{
    return index >= 0 && index < int(players.size()) ? players[size_t(index)].get() : nullptr;
}

bool myQQuickView::ensurePlayers()
{
    if (players[0])
        return true;
    SoundChannelFactory factory = soundFactory;
    if (!factory) {
        // Asked again at every sound while there is none, so a headset plugged in later
        // is used.
        if (!sound::outputAvailable())
            return false;
        factory = [](int) { return createMultimediaChannel(); };
    }
    for (int i = 0; i < int(players.size()); ++i) {
        players[size_t(i)] = factory(i);
        if (!players[size_t(i)]) {
            for (auto &player : players)
                player.reset();
            return false;
        }
    }
    players[0]->finished = [this] { backgroundEnded(); };
    players[1]->finished = [this] { playMedia_Background(); };
    return true;
}

void myQQuickView::setEnableAudio(bool isEnable)
{
    audioEnabled = isEnable;
}

void myQQuickView::playMedia_Index(uchar index)
{
    if (!audioEnabled || index > 4)
        return;
    if (index == 0) {
        playMedia_Background();
        return;
    }
    if (!ensurePlayers())
        return;
    SoundChannel *player = players[index].get();
    // Cut off and start again rather than mixing two copies of one sound.
    player->clear();
    player->setSource(soundFile(index));
    player->play();
}

void myQQuickView::playMedia_Background()
{
    quickBackgroundEnds = 0;
    startBackground();
}

void myQQuickView::startBackground()
{
    if (!ensurePlayers())
        return;
    ++soundGeneration; // a restart that is still waiting is superseded
    backgroundStartedMs = nowMs();
    players[0]->setSource(soundFile(0));
    players[0]->play();
}

void myQQuickView::backgroundEnded()
{
    const qint64 ranMs = nowMs() - backgroundStartedMs;
    if (ranMs >= kShortestLoopMs) {
        quickBackgroundEnds = 0;
        startBackground();
        return;
    }
    if (++quickBackgroundEnds >= kMaxQuickEnds)
        return; // the file does not play; stay silent until the scene asks again
    const quint64 generation = soundGeneration;
    QTimer::singleShot(kRetrySpacingMs, this, [this, generation] {
        if (generation == soundGeneration)
            startBackground();
    });
}

void myQQuickView::clearAllMedia()
{
    ++soundGeneration;
    for (auto &player : players) {
        if (player)
            player->clear();
    }
}
