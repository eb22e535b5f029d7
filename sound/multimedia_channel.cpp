// libr5sound: the sound players over Qt Multimedia, loaded by the window at its first
// sound. Qt Multimedia brings the audio system's client libraries and codecs with it,
// which a window that never plays a sound need not load.
#include "sound/sound_channel.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace {

class MultimediaChannel final : public SoundChannel {
public:
    MultimediaChannel()
    {
        player.setAudioOutput(&output);
        QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &player, [this](QMediaPlayer::MediaStatus s) {
            if (s == QMediaPlayer::EndOfMedia && finished)
                finished();
        });
        // A file that cannot be played gives silence; errors are not looked at further.
    }
    void clear() override
    {
        player.stop();
        player.setSource(QUrl());
    }
    void setSource(const QString &file) override { player.setSource(QUrl::fromLocalFile(file)); }
    void play() override
    {
        if (player.playbackState() != QMediaPlayer::StoppedState)
            player.stop();
        player.play();
    }

private:
    QAudioOutput output;
    QMediaPlayer player;
};

} // namespace

extern "C" Q_DECL_EXPORT bool r5_sound_output_available()
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

extern "C" Q_DECL_EXPORT SoundChannel *r5_sound_create_channel()
{
    return new MultimediaChannel();
}
