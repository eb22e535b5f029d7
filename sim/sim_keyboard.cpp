#include "sim/sim_keyboard.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace {

SimKeyboard::Profile factoryProfile()
{
    SimKeyboard::Profile p;
    p.ledType = {0x00, 63, 3, 0, 0, 0, 0};
    // Red, green, blue, yellow, cyan, magenta, white on the keyboard's 0..63 scale.
    const uint8_t colours[7][3] = {{63, 0, 0}, {0, 63, 0}, {0, 0, 63}, {63, 63, 0},
                                   {0, 63, 63}, {63, 0, 63}, {63, 63, 63}};
    for (int i = 0; i < 7; ++i)
        for (int c = 0; c < 3; ++c)
            p.palette[static_cast<size_t>(3 * i + c)] = colours[i][c];
    return p;
}

} // namespace

SimKeyboard::SimKeyboard()
{
    profiles_.fill(factoryProfile());
}

void SimKeyboard::plug()
{
    std::lock_guard<std::mutex> lock(m_);
    if (!plugged_) {
        plugged_ = true;
        ++generation_;
    }
    cv_.notify_all();
}

void SimKeyboard::unplug()
{
    std::lock_guard<std::mutex> lock(m_);
    if (plugged_) {
        plugged_ = false;
        ++generation_;
        outExpected_ = 0;
        outData_.clear();
        inQueue_.clear();
        eventQueue_.clear();
    }
    cv_.notify_all();
}

bool SimKeyboard::isPlugged() const
{
    std::lock_guard<std::mutex> lock(m_);
    return plugged_;
}

uint64_t SimKeyboard::generation() const
{
    std::lock_guard<std::mutex> lock(m_);
    return generation_;
}

void SimKeyboard::setSilent(bool silent)
{
    std::lock_guard<std::mutex> lock(m_);
    silent_ = silent;
    cv_.notify_all();
}

void SimKeyboard::setAccessDenied(bool denied)
{
    std::lock_guard<std::mutex> lock(m_);
    accessDenied_ = denied;
}

bool SimKeyboard::accessDenied() const
{
    std::lock_guard<std::mutex> lock(m_);
    return accessDenied_;
}

void SimKeyboard::setWriteDelay(std::chrono::milliseconds delay)
{
    std::lock_guard<std::mutex> lock(m_);
    writeDelay_ = delay;
}

void SimKeyboard::holdWrites(bool hold)
{
    std::lock_guard<std::mutex> lock(m_);
    holdWrites_ = hold;
    cv_.notify_all();
}

void SimKeyboard::setFeatureHang(std::chrono::milliseconds duration)
{
    std::lock_guard<std::mutex> lock(m_);
    featureHang_ = duration;
    cv_.notify_all();
}

int SimKeyboard::hungTransfers() const
{
    std::lock_guard<std::mutex> lock(m_);
    return hungTransfers_;
}

bool SimKeyboard::waitForHungTransfers(int n, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_);
    return cv_.wait_for(lock, timeout, [&] { return hungTransfers_ >= n; });
}

void SimKeyboard::setFeatureReplyLength(size_t bytes)
{
    std::lock_guard<std::mutex> lock(m_);
    replyLength_ = bytes;
}

void SimKeyboard::setFeatureReplyReportId(uint8_t id)
{
    std::lock_guard<std::mutex> lock(m_);
    replyReportId_ = id;
}

SimKeyboard::ReadRequest SimKeyboard::lastRead(Interface iface) const
{
    std::lock_guard<std::mutex> lock(m_);
    return iface == Interface::Event ? lastEventRead_ : lastCommandRead_;
}

void SimKeyboard::setFeatureReplyEcho(uint8_t code)
{
    std::lock_guard<std::mutex> lock(m_);
    replyEcho_ = code;
}

int SimKeyboard::rejectedRequests() const
{
    std::lock_guard<std::mutex> lock(m_);
    return rejected_;
}

int SimKeyboard::interruptedDataPhases() const
{
    std::lock_guard<std::mutex> lock(m_);
    return interrupted_;
}

int SimKeyboard::requestCount() const
{
    std::lock_guard<std::mutex> lock(m_);
    return requests_;
}

void SimKeyboard::emitLightingEvent(const std::array<uint8_t, 7> &ledType)
{
    std::lock_guard<std::mutex> lock(m_);
    if (!plugged_)
        return;
    cur().ledType = ledType;
    std::vector<uint8_t> report(12, 0);
    report[0] = 0x08; // the keyboard's own marker; the program does not look at bytes 0..3
    std::copy(ledType.begin(), ledType.end(), report.begin() + 4);
    eventQueue_.push_back(report);
    cv_.notify_all();
}

void SimKeyboard::emitEventReport(const std::vector<uint8_t> &bytes)
{
    std::lock_guard<std::mutex> lock(m_);
    if (!plugged_)
        return;
    eventQueue_.push_back(bytes);
    cv_.notify_all();
}

std::vector<SimKeyboard::Report> SimKeyboard::reports() const
{
    std::lock_guard<std::mutex> lock(m_);
    return reports_;
}

void SimKeyboard::setReportLimit(size_t limit)
{
    std::lock_guard<std::mutex> lock(m_);
    reportLimit_ = limit;
}

void SimKeyboard::clearReports()
{
    std::lock_guard<std::mutex> lock(m_);
    reports_.clear();
}

bool SimKeyboard::waitForReports(ReportKind kind, size_t n, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_);
    return cv_.wait_for(lock, timeout, [&] {
        return static_cast<size_t>(std::count_if(reports_.begin(), reports_.end(),
                                                 [&](const Report &r) { return r.kind == kind; }))
               >= n;
    });
}

uint16_t SimKeyboard::firmwareVersion() const
{
    std::lock_guard<std::mutex> lock(m_);
    return firmware_;
}

void SimKeyboard::setFirmwareVersion(uint16_t version)
{
    std::lock_guard<std::mutex> lock(m_);
    firmware_ = version;
}

uint8_t SimKeyboard::modeByte() const
{
    std::lock_guard<std::mutex> lock(m_);
    return mode_;
}

void SimKeyboard::setModeByte(uint8_t mode)
{
    std::lock_guard<std::mutex> lock(m_);
    mode_ = mode;
}

std::array<uint8_t, 3> SimKeyboard::keyboardOptions() const
{
    std::lock_guard<std::mutex> lock(m_);
    return options_;
}

void SimKeyboard::setKeyboardOptions(const std::array<uint8_t, 3> &options)
{
    std::lock_guard<std::mutex> lock(m_);
    options_ = options;
}

uint8_t SimKeyboard::sensitivity() const
{
    std::lock_guard<std::mutex> lock(m_);
    return sensitivity_;
}

uint8_t SimKeyboard::currentProfile() const
{
    std::lock_guard<std::mutex> lock(m_);
    return currentProfile_;
}

void SimKeyboard::setCurrentProfile(uint8_t profile)
{
    std::lock_guard<std::mutex> lock(m_);
    if (profile < kProfiles)
        currentProfile_ = profile;
}

SimKeyboard::Profile SimKeyboard::profile(int index) const
{
    std::lock_guard<std::mutex> lock(m_);
    return profiles_.at(static_cast<size_t>(index));
}

SimKeyboard::Profile &SimKeyboard::editProfile(int index)
{
    return profiles_.at(static_cast<size_t>(index));
}

std::array<uint8_t, 128> SimKeyboard::macroSlot(int slot) const
{
    std::lock_guard<std::mutex> lock(m_);
    return macros_.at(static_cast<size_t>(slot));
}

bool SimKeyboard::bootloaderRequested() const
{
    std::lock_guard<std::mutex> lock(m_);
    return bootloader_;
}

int SimKeyboard::recoveryCount() const
{
    std::lock_guard<std::mutex> lock(m_);
    return recoveries_;
}

SimKeyboard::Profile &SimKeyboard::cur()
{
    return profiles_[currentProfile_];
}

const SimKeyboard::Profile &SimKeyboard::cur() const
{
    return profiles_[currentProfile_];
}

void SimKeyboard::record(ReportKind kind, const unsigned char *data, size_t length)
{
    if (reportLimit_ > 0 && reports_.size() >= reportLimit_)
        reports_.erase(reports_.begin(), reports_.begin() + static_cast<long>(reports_.size() / 2));
    reports_.push_back(Report{kind, std::vector<uint8_t>(data, data + length), std::chrono::steady_clock::now()});
    cv_.notify_all();
}

// ---------------------------------------------------------------- wire

bool SimKeyboard::hangLocked(std::unique_lock<std::mutex> &lock)
{
    if (featureHang_.count() == 0)
        return false;
    ++hungTransfers_;
    cv_.notify_all();
    const auto released = [&] { return featureHang_.count() == 0 || !plugged_; };
    if (featureHang_ < std::chrono::milliseconds::zero())
        cv_.wait(lock, released);
    else
        cv_.wait_for(lock, featureHang_, released);
    --hungTransfers_;
    cv_.notify_all();
    return true;
}

int SimKeyboard::onSendFeature(uint64_t gen, const unsigned char *data, size_t length)
{
    std::unique_lock<std::mutex> lock(m_);
    if (hangLocked(lock))
        return -1;
    if (!plugged_ || gen != generation_ || length < 9 || data[0] != 0x00)
        return -1;
    record(ReportKind::SetFeature, data, length);
    // 08H fills the report with its seven values and 0FH carries a fixed pattern; every
    // other request ends in the 55 AA marker.
    const bool marked = data[1] == 0x08 || data[1] == 0x0F || (data[6] == 0x55 && data[7] == 0xAA);
    if (!marked) {
        ++rejected_;
        return -1;
    }
    ++requests_;
    // Like the real keyboard, a new request ends whatever data phase was under way.
    if (outExpected_ > 0 || !inQueue_.empty())
        ++interrupted_;
    std::copy(data + 1, data + 9, lastRequest_.begin());
    outExpected_ = 0;
    outData_.clear();
    inQueue_.clear();
    applyCommandLocked(lastRequest_[0], lastRequest_.data());
    return static_cast<int>(length);
}

int SimKeyboard::onGetFeature(uint64_t gen, unsigned char *data, size_t length)
{
    std::unique_lock<std::mutex> lock(m_);
    if (hangLocked(lock))
        return -1;
    if (!plugged_ || gen != generation_ || length < 1)
        return -1;
    // The whole report is id + 8 bytes; a short reply delivers only its first bytes and
    // leaves the rest of the caller's buffer alone, as the kernel does.
    size_t total = std::min<size_t>(length, replyBytes_.size() + 1);
    if (replyLength_ > 0)
        total = std::min(total, replyLength_);
    std::vector<uint8_t> reply(replyBytes_.size() + 1);
    reply[0] = replyReportId_;
    std::copy(replyBytes_.begin(), replyBytes_.end(), reply.begin() + 1);
    if (replyEcho_ != 0)
        reply[1] = replyEcho_;
    std::copy(reply.begin(), reply.begin() + static_cast<long>(total), data);
    record(ReportKind::GetFeature, data, total);
    return static_cast<int>(total);
}

int SimKeyboard::onWrite(uint64_t gen, const unsigned char *data, size_t length)
{
    std::chrono::milliseconds delay;
    {
        std::lock_guard<std::mutex> lock(m_);
        delay = writeDelay_;
    }
    if (delay.count() > 0)
        std::this_thread::sleep_for(delay);
    std::unique_lock<std::mutex> lock(m_);
    cv_.wait(lock, [&] { return !holdWrites_ || !plugged_ || gen != generation_; });
    if (!plugged_ || gen != generation_ || length < 1 || data[0] != 0x00)
        return -1;
    record(ReportKind::Output, data, length);
    if (outExpected_ > 0) {
        const size_t n = std::min<size_t>(length - 1, kReportLength);
        outData_.insert(outData_.end(), data + 1, data + 1 + n);
        if (outData_.size() >= outExpected_)
            completeDataPhaseLocked();
    }
    return static_cast<int>(length);
}

int SimKeyboard::onRead(uint64_t gen, Interface iface, unsigned char *data, size_t length, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_);
    ReadRequest &asked = iface == Interface::Event ? lastEventRead_ : lastCommandRead_;
    asked.length = length;
    asked.timeoutMs = timeoutMs;
    ++asked.count;
    cv_.notify_all();
    auto ready = [&] {
        if (!plugged_ || gen != generation_)
            return true;
        if (iface == Interface::Event)
            return !eventQueue_.empty();
        return !silent_ && !inQueue_.empty();
    };
    if (timeoutMs < 0)
        cv_.wait(lock, ready);
    else
        cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
    if (!plugged_ || gen != generation_)
        return -1;
    if (iface == Interface::Event) {
        if (eventQueue_.empty())
            return 0;
        const std::vector<uint8_t> report = eventQueue_.front();
        eventQueue_.pop_front();
        // Like hidraw: a report longer than the buffer is cut to the buffer's size.
        const size_t n = std::min(length, report.size());
        if (n > 0)
            std::memcpy(data, report.data(), n);
        record(ReportKind::Event, report.data(), report.size());
        return static_cast<int>(n);
    }
    if (silent_) {
        // A silent keyboard drops its answer: nothing of it is left for a later read.
        inQueue_.clear();
        return 0;
    }
    if (inQueue_.empty())
        return 0;
    const auto report = inQueue_.front();
    inQueue_.pop_front();
    // A buffer of no bytes (data may be null) takes the report all the same, as hidraw does.
    const size_t n = std::min(length, report.size());
    if (n > 0)
        std::memcpy(data, report.data(), n);
    record(ReportKind::Input, report.data(), report.size());
    return static_cast<int>(n);
}

void SimKeyboard::applyCommandLocked(uint8_t code, const uint8_t *req)
{
    // req[0] is the command code, req[1..7] its parameters (buffer bytes 2..8).
    std::copy(req, req + 8, replyBytes_.begin());
    auto queueData = [&](const uint8_t *src, size_t n) {
        for (size_t off = 0; off < n; off += kReportLength) {
            std::array<uint8_t, kReportLength> r{};
            std::memcpy(r.data(), src + off, std::min<size_t>(kReportLength, n - off));
            inQueue_.push_back(r);
        }
    };
    switch (code) {
    case 0x02:
        options_ = {req[1], req[2], req[3]};
        break;
    case 0x04:
        sensitivity_ = req[1];
        break;
    case 0x08:
        std::copy(req + 1, req + 8, cur().ledType.begin());
        break;
    case 0x09:
        break;
    case 0x0C:
    case 0x0D:
    case 0x10:
    case 0x12:
        outExpected_ = 128;
        break;
    case 0x0F: {
        const uint8_t pattern[7] = {0xAA, 0x55, 0xCC, 0x33, 0xBB, 0x99, 0xEE};
        if (std::equal(pattern, pattern + 7, req + 1))
            bootloader_ = true;
        break;
    }
    case 0x13:
        if (req[1] == 0xFF && req[2] == 0x1F) {
            ++recoveries_;
            profiles_.fill(factoryProfile());
        }
        break;
    case 0x21:
        if (req[1] < kProfiles)
            currentProfile_ = req[1];
        break;
    case 0x30:
        outExpected_ = 64;
        break;
    case 0x80:
        replyBytes_[1] = static_cast<uint8_t>(firmware_ >> 8);
        replyBytes_[2] = static_cast<uint8_t>(firmware_ & 0xFF);
        replyBytes_[3] = mode_;
        break;
    case 0x82:
        std::copy(options_.begin(), options_.end(), replyBytes_.begin() + 1);
        break;
    case 0x84:
        replyBytes_[1] = sensitivity_;
        break;
    case 0x88:
        std::copy(cur().ledType.begin(), cur().ledType.end(), replyBytes_.begin() + 1);
        break;
    case 0x8C:
        queueData(cur().keyMatrix.data(), 128);
        break;
    case 0x8D:
        queueData(cur().keyMatrix.data() + 128, 128);
        break;
    case 0x90:
        queueData(macros_[req[2]].data(), 128);
        break;
    case 0x92:
        if (req[2] < kPictures && req[3] < 4)
            queueData(cur().pictures[req[2]][req[3]].data(), 128);
        else {
            const std::array<uint8_t, 128> zeros{};
            queueData(zeros.data(), 128);
        }
        break;
    case 0xA1:
        replyBytes_[1] = currentProfile_;
        break;
    case 0xB0:
        queueData(cur().palette.data(), 64);
        break;
    default:
        break;
    }
}

void SimKeyboard::completeDataPhaseLocked()
{
    const uint8_t *d = outData_.data();
    const uint8_t *req = lastRequest_.data();
    switch (req[0]) {
    case 0x0C:
        std::memcpy(cur().keyMatrix.data(), d, 128);
        break;
    case 0x0D:
        std::memcpy(cur().keyMatrix.data() + 128, d, 128);
        break;
    case 0x10:
        std::memcpy(macros_[req[2]].data(), d, 128);
        break;
    case 0x12:
        if (req[2] < kPictures && req[3] < 4)
            std::memcpy(cur().pictures[req[2]][req[3]].data(), d, 128);
        break;
    case 0x30:
        std::memcpy(cur().palette.data(), d, 64);
        break;
    default:
        break;
    }
    outExpected_ = 0;
    outData_.clear();
}
