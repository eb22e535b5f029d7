#pragma once
// Decodes the event stream of one Linux input device (struct input_event records, as
// read from /dev/input/event*) into key and mouse notifications for the hook logic.
#include "input/hook_core.h"
#include "input/linux_keys.h"

#include <linux/input.h>

#include <bitset>
#include <cstddef>
#include <functional>

namespace r5input {

class EvdevDecoder {
public:
    using KeyBits = std::bitset<KEY_CNT>;
    // Reads the device's current key and button state (EVIOCGKEY); false when it cannot.
    using StateQuery = std::function<bool(KeyBits *)>;

    // `keys` may be shared by several devices (Alt on one keyboard, Print Screen on another).
    EvdevDecoder(LinuxKeyState *keys, HookCore *core, StateQuery query = nullptr);

    void feed(const input_event &ev);
    // Feeds the bytes of one read; a record cut short is completed by the next call. When
    // the device state is read back after dropped events, the rest of the read is older
    // than that state and is dropped with it.
    void feedBytes(const char *data, std::size_t size);

    // The device went away: reports the release of every key and button it held, except
    // those still held on another device.
    void releaseHeld(const KeyBits &heldElsewhere);
    const KeyBits &held() const { return down_; }

private:
    void key(quint16 code, bool isDown);
    void resync();

    LinuxKeyState *keys_;
    HookCore *core_;
    StateQuery query_;
    KeyBits down_;         // keys and buttons this device holds, as far as the stream told
    bool dropping_ = false; // the kernel dropped events: ignore until the next report
    bool resynced_ = false; // the state was read back during the current read
    bool partialStale_ = false; // the record cut short belongs to a dropped rest
    char partial_[sizeof(input_event)] = {};
    std::size_t partialSize_ = 0;
};

} // namespace r5input
