#pragma once
// The keyboard side of automatic switching: where the switcher reads and sets the profile.
#include <QString>

#include <optional>

namespace focus {

class ProfileTarget {
public:
    virtual ~ProfileTarget() = default;
    virtual std::optional<int> currentProfile() = 0; // 1..10, nullopt when not known
    virtual bool switchTo(int profile) = 0;           // 1..10; false when it did not happen
    // Why the last switchTo() did not happen, for the log; empty when not known.
    virtual QString failureReason() const { return {}; }
    // After a switchTo() that failed: whether the same switch may work a moment later (the
    // keyboard was busy with another program, absent, or gave no answer), rather than
    // having been refused.
    virtual bool worthRetrying() const { return false; }
    // The keyboard may have been reset or plugged anew (the computer woke up): what it said
    // of its profile before is asked again at the next switch.
    virtual void forgetProfile() {}
};

} // namespace focus
