#pragma once
// Whether this process could hear anything at all, found out from the file system alone.
// Asking Qt Multimedia means loading it with the audio system's client libraries (a few
// megabytes and about 10 ms on the GUI thread); on a machine with neither a sound server
// nor a playback device that is all for an empty answer.
#include <QString>
#include <QStringList>

namespace sound {

// The places an audio output shows itself in.
struct AudioPlaces {
    QString runtimeDir;        // $XDG_RUNTIME_DIR: the user's sound server sockets
    QString pulseServer;       // $PULSE_SERVER: a server named outright
    QString systemPulseSocket; // a system-wide PulseAudio server
    QString soundDevices;      // ALSA's device folder
    QString ossDevices;        // where the old OSS device files live
    QStringList pulseClientConfigs; // client.conf files, which may name a server

    static AudioPlaces ofThisProcess();
};

// False only when nothing that could play a sound is there: no sound server socket, no
// server named by the environment or PulseAudio's client configuration, no ALSA playback
// device and no OSS device. Anything else counts as maybe, for the audio system to answer.
bool mayHaveOutput(const AudioPlaces &places);

} // namespace sound
