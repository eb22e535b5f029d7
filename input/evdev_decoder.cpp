#include "input/evdev_decoder.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace r5input {

EvdevDecoder::EvdevDecoder(LinuxKeyState *keys, HookCore *core, StateQuery query)
    : keys_(keys), core_(core), query_(std::move(query))
{
}

void EvdevDecoder::key(quint16 code, bool isDown)
{
    if (code >= KEY_CNT)
        return;
    down_.set(code, isDown);
    MouseMessage message;
    if (mouseMessageForEvdevButton(code, isDown, &message)) {
        MouseNotification n;
        n.message = message;
        core_->mouseHookProc(n);
        return;
    }
    KeyNotification n;
    if (keys_->notification(code, isDown, &n))
        core_->keyboardHookProc(n);
}

// After the kernel dropped events the device's true state is asked for, and every key
// whose state differs is reported as released or pressed, so no key stays "held".
void EvdevDecoder::resync()
{
    KeyBits now;
    if (!query_ || !query_(&now))
        return;
    resynced_ = true;
    const KeyBits changed = now ^ down_;
    if (changed.none())
        return;
    for (std::size_t code = 0; code < changed.size(); ++code)
        if (changed.test(code) && !now.test(code))
            key(quint16(code), false);
    for (std::size_t code = 0; code < changed.size(); ++code)
        if (changed.test(code) && now.test(code))
            key(quint16(code), true);
}

void EvdevDecoder::feed(const input_event &ev)
{
    if (ev.type == EV_SYN) {
        if (ev.code == SYN_DROPPED) {
            dropping_ = true;
        } else if (ev.code == SYN_REPORT && dropping_) {
            dropping_ = false;
            resync();
        }
        return;
    }
    if (dropping_)
        return;
    if (ev.type == EV_KEY) {
        // 0 release, 1 press, 2 key repeat (a further press).
        if (ev.value == 0 || ev.value == 1 || ev.value == 2)
            key(ev.code, ev.value != 0);
    } else if (ev.type == EV_REL && ev.value != 0) {
        MouseNotification n;
        if (ev.code == REL_WHEEL || ev.code == REL_WHEEL_HI_RES)
            n.message = MouseMessage::Wheel;
        else if (ev.code == REL_HWHEEL || ev.code == REL_HWHEEL_HI_RES)
            n.message = MouseMessage::HorizontalWheel;
        else
            return;
        core_->mouseHookProc(n);
    }
}

void EvdevDecoder::feedBytes(const char *data, std::size_t size)
{
    constexpr std::size_t kRecord = sizeof(input_event);
    input_event ev;
    // The device state read back after dropped events is newer than everything this read
    // brought: applying the rest would move keys back in time (a press whose release the
    // kernel has since discarded in favour of the state would stay held).
    resynced_ = false;
    if (partialSize_ > 0) {
        const std::size_t take = std::min(kRecord - partialSize_, size);
        std::memcpy(partial_ + partialSize_, data, take);
        partialSize_ += take;
        data += take;
        size -= take;
        if (partialSize_ < kRecord)
            return;
        std::memcpy(&ev, partial_, kRecord);
        partialSize_ = 0;
        if (!partialStale_)
            feed(ev);
        partialStale_ = false;
    }
    for (; size >= kRecord; data += kRecord, size -= kRecord) {
        if (resynced_)
            continue;
        std::memcpy(&ev, data, kRecord);
        feed(ev);
    }
    std::memcpy(partial_, data, size);
    partialSize_ = size;
    partialStale_ = resynced_ && size > 0;
}

void EvdevDecoder::releaseHeld(const KeyBits &heldElsewhere)
{
    for (std::size_t code = 0; code < down_.size(); ++code)
        if (down_.test(code) && !heldElsewhere.test(code))
            key(quint16(code), false);
    down_.reset();
}

} // namespace r5input
