#pragma once
// One of the window's five sound players. The window plays through Qt Multimedia, which
// lives in a module of its own (libr5sound) loaded at the first sound, so a start without
// sound pays nothing for it; tests put a recording channel in its place.
#include <QString>

#include <functional>
#include <memory>

class SoundChannel {
public:
    virtual ~SoundChannel() = default;
    virtual void clear() = 0;                        // stop and drop the source
    virtual void setSource(const QString &file) = 0; // stops a sound under way
    virtual void play() = 0;                         // from the beginning of the source
    std::function<void()> finished;                  // a sound reached its natural end
};

namespace sound {

// The entry points of libr5sound, looked up by name.
using OutputAvailableFn = bool (*)();
using CreateChannelFn = SoundChannel *(*)();
inline constexpr char kOutputAvailable[] = "r5_sound_output_available";
inline constexpr char kCreateChannel[] = "r5_sound_create_channel";

// Loads the module once (beside the program, or in the installation's lib/r5config);
// false, with one message on the debug output, when it cannot be found.
bool moduleLoaded();
// True when the machine reports an audio output now (asked again each time, so a headset
// plugged in later counts).
bool outputAvailable();
// A Qt Multimedia player, even when the machine reports no audio output; null without the
// module.
std::unique_ptr<SoundChannel> createChannel();

} // namespace sound
