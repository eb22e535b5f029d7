#pragma once
// The frames captured from a window and the two decisions made on them: when the window
// has settled (no pixel changed for a while), and from which frame on every frame
// matches the last one. Frames are kept as the runs of pixels that changed since the
// frame before, so a long animation of a small part of the window costs little memory.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <string>
#include <vector>

struct Frame {
    double atMs = 0; // when the paint was reported, monotonic
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, row by row
};

// Writes a frame as a binary PPM picture; false when the file cannot be written.
bool writePpm(const Frame &frame, const std::string &path);

// Two frames match when at least this share of their compared pixels is equal.
constexpr double kMatchShare = 0.99;
// A window more than this share of which keeps changing has no settled frame.
constexpr double kMostlyLive = 0.5;

class FrameLog
{
public:
    // Frames beyond keepBytes of stored pixels push the oldest ones out (see Settled::bound).
    explicit FrameLog(std::size_t keepBytes) : keepBytes_(keepBytes) {}

    // Records a frame. When changed is given, no pixel outside it differs from the frame
    // before, and only that part is compared and copied.
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
    };
    void add(const Frame &frame, const Rect *changed = nullptr);
    // Forgets every frame (another window is watched from now on).
    void clear() { *this = FrameLog(keepBytes_); }

    bool empty() const { return count_ == 0; }
    std::size_t count() const { return count_; }
    // Frames that differed from the one before in at least one pixel.
    std::size_t changes() const { return changes_; }
    double firstMs() const { return firstMs_; }
    // When a pixel last changed (the first frame counts as a change).
    double lastChangeMs() const { return lastChangeMs_; }
    const Frame &last() const { return current_; }

    struct Settled {
        double atMs = 0;           // the earliest frame from which every frame matches the last
        bool bound = false;        // frames were pushed out and all kept ones match: may be earlier
        std::size_t livePixels = 0; // pixels left out of the comparison
        bool mostlyLive = false;   // too much of the window kept changing: atMs means nothing
    };
    // Pixels that changed at or after liveSinceMs are left out of the comparison: a part
    // of the window that never stops changing (a preview, a blinking caret) says nothing
    // about when the rest settled.
    Settled settledFrom(double liveSinceMs = std::numeric_limits<double>::infinity()) const;

private:
    // One frame as the change from the one before: runs of pixels (or all of them).
    struct Stored {
        double atMs = 0;
        int width = 0;
        int height = 0;
        bool full = false;
        std::vector<uint32_t> runStart; // pixel index of each run
        std::vector<uint32_t> runLength;
        std::vector<uint32_t> values; // the runs' pixels one after the other, or all pixels
        std::size_t bytes() const { return (runStart.size() + runLength.size() + values.size()) * sizeof(uint32_t); }
    };
    static void apply(const Stored &s, Frame *frame);

    std::size_t keepBytes_;
    std::size_t heldBytes_ = 0;
    std::deque<Stored> stored_;
    Frame base_;    // the oldest kept frame, whole
    Frame current_; // the newest frame, whole
    std::vector<double> pixelChangedMs_; // per pixel of current_: when it last changed
    std::size_t count_ = 0;
    std::size_t changes_ = 0;
    double firstMs_ = 0;
    double lastChangeMs_ = 0;
    bool truncated_ = false;
};
