#pragma once
// A simulated R5 keyboard. It speaks the keyboard's wire format: it parses the feature,
// output and input reports that the device link sends through the HID seam, keeps its
// own state, and can be unplugged, re-plugged or told to stay silent at any moment.
// Thread-safe: the link talks to it from pool threads while tests drive it.
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

class SimKeyboard {
public:
    static constexpr int kReportLength = 64;
    static constexpr int kProfiles = 10;
    static constexpr int kMacroSlots = 17;
    static constexpr int kPictures = 5;

    enum class ReportKind { SetFeature, GetFeature, Output, Input, Event };
    struct Report {
        ReportKind kind;
        std::vector<uint8_t> bytes; // as on the hidapi buffer (SetFeature/Output include report id 0)
        std::chrono::steady_clock::time_point at;
    };

    // Per-profile settings the keyboard keeps.
    struct Profile {
        std::array<uint8_t, 256> keyMatrix{};
        std::array<uint8_t, 7> ledType{};
        std::array<uint8_t, 64> palette{};
        std::array<std::array<std::array<uint8_t, 128>, 4>, kPictures> pictures{};
    };

    SimKeyboard();

    // Plugging. While unplugged every open fails and open handles fail every call.
    void plug();
    void unplug();
    bool isPlugged() const;
    // A plug generation; handles opened before an unplug stay dead after a re-plug.
    uint64_t generation() const;

    // A silent keyboard accepts every report but never delivers an input report.
    void setSilent(bool silent);
    // The keyboard is present, but the user may not open it (its node lacks the access
    // rights): it is listed, every open fails with EACCES.
    void setAccessDenied(bool denied);
    bool accessDenied() const;
    // Holds every output report for this long before accepting it (a slow keyboard).
    void setWriteDelay(std::chrono::milliseconds delay);
    // While held, output reports wait until released (or the keyboard is unplugged).
    void holdWrites(bool hold);

    // A keyboard that stopped answering control transfers: every feature-report send or
    // get blocks for `duration` and then fails, as the kernel's control time-out does on
    // a real one. kHangUntilReleased blocks until the hang is switched off (0) or the
    // keyboard is unplugged; the transfers under way then fail.
    static constexpr std::chrono::milliseconds kHangUntilReleased{-1};
    void setFeatureHang(std::chrono::milliseconds duration);
    // Feature-report transfers blocked in the hang right now.
    int hungTransfers() const;
    bool waitForHungTransfers(int n, std::chrono::milliseconds timeout) const;

    // Malformed answers: a feature reply of only `bytes` bytes (report id included; 0
    // gives the whole report), and a feature reply under another report id.
    void setFeatureReplyLength(size_t bytes);
    void setFeatureReplyReportId(uint8_t id);

    // A reply that echoes this command code instead of the request's (0: the request's).
    void setFeatureReplyEcho(uint8_t code);

    // Requests without the 55 AA marker (every command but 08H and 0FH carries it) are
    // stalled: the send fails and nothing is applied.
    int rejectedRequests() const;
    // Requests that arrived while another command's data phase was still under way: the
    // data phase is cut in two, and its data goes to the wrong command.
    int interruptedDataPhases() const;
    // Feature-report requests received so far.
    int requestCount() const;

    // The last input-report read on an interface: buffer size and time-out (ms) asked for.
    enum class Interface { Command, Event };
    struct ReadRequest {
        size_t length = 0;
        int timeoutMs = 0;
        int count = 0; // reads so far on that interface
    };
    ReadRequest lastRead(Interface iface) const;

    // Queues a 12-byte lighting event on the event interface; also adopts the record.
    void emitLightingEvent(const std::array<uint8_t, 7> &ledType);
    // Queues any report on the event interface as it stands (other lengths, report ids).
    void emitEventReport(const std::vector<uint8_t> &bytes);

    // Everything the keyboard received or delivered, in order; with a limit set, only the
    // latest (a keyboard that serves for hours must not grow without bound).
    std::vector<Report> reports() const;
    void setReportLimit(size_t limit);
    void clearReports();
    // Blocks until at least n reports of the kind were recorded, or the timeout passed.
    bool waitForReports(ReportKind kind, size_t n, std::chrono::milliseconds timeout) const;

    // State, for tests and the demo.
    uint16_t firmwareVersion() const;
    void setFirmwareVersion(uint16_t version);
    uint8_t modeByte() const;
    void setModeByte(uint8_t mode);
    std::array<uint8_t, 3> keyboardOptions() const;
    void setKeyboardOptions(const std::array<uint8_t, 3> &options);
    uint8_t sensitivity() const;
    uint8_t currentProfile() const;
    void setCurrentProfile(uint8_t profile);
    Profile profile(int index) const;
    Profile &editProfile(int index); // unguarded: only while no link is talking to it
    std::array<uint8_t, 128> macroSlot(int slot) const;
    bool bootloaderRequested() const;
    int recoveryCount() const;

    // --- The wire, used by the simulated HID handles. Return hidapi-style results. ---
    int onSendFeature(uint64_t gen, const unsigned char *data, size_t length);
    int onGetFeature(uint64_t gen, unsigned char *data, size_t length);
    int onWrite(uint64_t gen, const unsigned char *data, size_t length);
    int onRead(uint64_t gen, Interface iface, unsigned char *data, size_t length, int timeoutMs);

private:
    void record(ReportKind kind, const unsigned char *data, size_t length);
    // True when the transfer hung (and so fails); unlocks the lock while it waits.
    bool hangLocked(std::unique_lock<std::mutex> &lock);
    void applyCommandLocked(uint8_t code, const uint8_t *req);
    void completeDataPhaseLocked();
    Profile &cur();
    const Profile &cur() const;

    mutable std::mutex m_;
    mutable std::condition_variable cv_;
    bool plugged_ = true;
    uint64_t generation_ = 1;
    bool silent_ = false;
    bool accessDenied_ = false;
    std::chrono::milliseconds writeDelay_{0};
    bool holdWrites_ = false;
    std::chrono::milliseconds featureHang_{0};
    int hungTransfers_ = 0;
    size_t replyLength_ = 0;
    uint8_t replyReportId_ = 0;
    uint8_t replyEcho_ = 0;
    int rejected_ = 0;
    int interrupted_ = 0;
    int requests_ = 0;
    ReadRequest lastCommandRead_;
    ReadRequest lastEventRead_;

    uint16_t firmware_ = 0x0102;
    uint8_t mode_ = 0x02; // bits 1-2: layout mode 1
    std::array<uint8_t, 3> options_{0, 0, 0};
    uint8_t sensitivity_ = 0;
    uint8_t currentProfile_ = 0;
    std::array<Profile, kProfiles> profiles_{};
    std::array<std::array<uint8_t, 128>, 256> macros_{};
    bool bootloader_ = false;
    int recoveries_ = 0;

    // Command in progress.
    std::array<uint8_t, 8> lastRequest_{};
    std::array<uint8_t, 8> replyBytes_{};
    size_t outExpected_ = 0;
    std::vector<uint8_t> outData_;
    std::deque<std::array<uint8_t, kReportLength>> inQueue_;
    std::deque<std::vector<uint8_t>> eventQueue_;
    std::vector<Report> reports_;
    size_t reportLimit_ = 0;
};
