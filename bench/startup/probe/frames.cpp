#include "frames.h"

#include <algorithm>
#include <fstream>

bool writePpm(const Frame &frame, const std::string &path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "P6\n" << frame.width << ' ' << frame.height << "\n255\n";
    std::vector<char> row(static_cast<std::size_t>(frame.width) * 3);
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const uint32_t p = frame.pixels[static_cast<std::size_t>(y) * frame.width + x];
            row[x * 3] = static_cast<char>((p >> 16) & 0xff);
            row[x * 3 + 1] = static_cast<char>((p >> 8) & 0xff);
            row[x * 3 + 2] = static_cast<char>(p & 0xff);
        }
        out.write(row.data(), static_cast<std::streamsize>(row.size()));
    }
    out.close();
    return static_cast<bool>(out);
}

void FrameLog::apply(const Stored &s, Frame *frame)
{
    frame->atMs = s.atMs;
    if (s.full) {
        frame->width = s.width;
        frame->height = s.height;
        frame->pixels = s.values;
        return;
    }
    std::size_t v = 0;
    for (std::size_t r = 0; r < s.runStart.size(); ++r) {
        std::copy_n(s.values.begin() + static_cast<std::ptrdiff_t>(v), s.runLength[r],
                    frame->pixels.begin() + s.runStart[r]);
        v += s.runLength[r];
    }
}

void FrameLog::add(const Frame &frame, const Rect *changed)
{
    Stored s;
    s.atMs = frame.atMs;
    s.width = frame.width;
    s.height = frame.height;
    const bool sameSize = count_ > 0 && frame.width == current_.width && frame.height == current_.height
        && frame.pixels.size() == current_.pixels.size();
    bool anyChange = true;
    if (!sameSize) {
        s.full = true;
        s.values = frame.pixels;
        current_ = frame;
        pixelChangedMs_.assign(frame.pixels.size(), frame.atMs);
    } else {
        Rect area{0, 0, frame.width, frame.height};
        if (changed) {
            area.x = std::max(0, changed->x);
            area.y = std::max(0, changed->y);
            area.width = std::min(frame.width, changed->x + changed->width) - area.x;
            area.height = std::min(frame.height, changed->y + changed->height) - area.y;
        }
        std::vector<uint32_t> &was = current_.pixels;
        const std::vector<uint32_t> &now = frame.pixels;
        for (int row = area.y; row < area.y + area.height; ++row) {
            const std::size_t rowStart = static_cast<std::size_t>(row) * frame.width;
            const std::size_t end = rowStart + static_cast<std::size_t>(area.x + std::max(0, area.width));
            for (std::size_t i = rowStart + static_cast<std::size_t>(area.x); i < end;) {
                if (now[i] == was[i]) {
                    ++i;
                    continue;
                }
                const std::size_t start = i;
                while (i < end && now[i] != was[i]) {
                    was[i] = now[i];
                    pixelChangedMs_[i] = frame.atMs;
                    ++i;
                }
                s.runStart.push_back(static_cast<uint32_t>(start));
                s.runLength.push_back(static_cast<uint32_t>(i - start));
                s.values.insert(s.values.end(), now.begin() + static_cast<std::ptrdiff_t>(start),
                                now.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        current_.atMs = frame.atMs;
        anyChange = !s.runStart.empty();
    }
    if (count_ == 0)
        firstMs_ = frame.atMs;
    else if (anyChange)
        ++changes_;
    if (anyChange)
        lastChangeMs_ = frame.atMs;
    ++count_;

    heldBytes_ += s.bytes();
    stored_.push_back(std::move(s));
    if (stored_.size() == 1)
        apply(stored_.front(), &base_);

    // Keep the newest frame whatever it costs; push the oldest ones out beyond the budget.
    while (heldBytes_ > keepBytes_ && stored_.size() > 1) {
        heldBytes_ -= stored_.front().bytes();
        stored_.pop_front();
        apply(stored_.front(), &base_);
        truncated_ = true;
    }
}

FrameLog::Settled FrameLog::settledFrom(double liveSinceMs) const
{
    Settled out;
    if (stored_.empty())
        return out;
    const Frame &settled = current_;
    std::vector<char> live(settled.pixels.size(), 0);
    for (std::size_t i = 0; i < live.size(); ++i) {
        live[i] = pixelChangedMs_[i] >= liveSinceMs;
        out.livePixels += static_cast<std::size_t>(live[i]);
    }
    const std::size_t compared = live.size() - out.livePixels;
    out.mostlyLive = static_cast<double>(out.livePixels) > kMostlyLive * static_cast<double>(live.size());
    const auto differs = [&](const Frame &f, std::size_t i) { return !live[i] && f.pixels[i] != settled.pixels[i]; };

    // Forward through the kept frames, counting the compared pixels that differ from the
    // settled frame; a frame of another size never matches.
    std::vector<char> matches(stored_.size(), 0);
    Frame frame = base_;
    std::size_t different = 0;
    bool sizeMatches = false;
    for (std::size_t k = 0; k < stored_.size(); ++k) {
        const Stored &s = stored_[k];
        if (k == 0 || s.full) {
            if (k > 0)
                apply(s, &frame);
            sizeMatches = frame.width == settled.width && frame.height == settled.height
                && frame.pixels.size() == settled.pixels.size();
            different = 0;
            if (sizeMatches)
                for (std::size_t i = 0; i < frame.pixels.size(); ++i)
                    different += static_cast<std::size_t>(differs(frame, i));
        } else {
            std::size_t v = 0;
            for (std::size_t r = 0; r < s.runStart.size(); ++r) {
                for (uint32_t j = 0; j < s.runLength[r]; ++j) {
                    const std::size_t i = s.runStart[r] + j;
                    if (sizeMatches)
                        different -= static_cast<std::size_t>(differs(frame, i));
                    frame.pixels[i] = s.values[v++];
                    if (sizeMatches)
                        different += static_cast<std::size_t>(differs(frame, i));
                }
            }
        }
        matches[k] = sizeMatches
            && (compared == 0
                || static_cast<double>(compared - different) >= kMatchShare * static_cast<double>(compared));
    }
    std::size_t from = stored_.size() - 1;
    while (from > 0 && matches[from - 1])
        --from;
    out.atMs = stored_[from].atMs;
    out.bound = from == 0 && truncated_;
    return out;
}
