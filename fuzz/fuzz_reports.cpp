// The keyboard's answers: every byte a query or the event listener reads comes from the
// input, and so does whether each call fails. Runs the read commands, r5ctl's readers
// and the listener over them.
#include "cli/cli_run.h"
#include "device/device_owner.h"
#include "device/device_table.h"
#include "device/hid_thread.h"
#include "fuzz_support.h"
#include "store/paths.h"

#include <QTextStream>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// The input as the keyboard's side of the wire.
class Wire {
public:
    Wire(const uint8_t *data, size_t size) : data_(data), size_(size) {}

    bool exhausted()
    {
        std::lock_guard<std::mutex> lock(m_);
        return pos_ >= size_;
    }

    // One answer: a control byte (odd: the call fails), then up to `length` bytes.
    int answer(unsigned char *out, size_t length)
    {
        std::lock_guard<std::mutex> lock(m_);
        if (pos_ >= size_)
            return -1;
        const uint8_t control = data_[pos_++];
        if (control & 1)
            return -1;
        const size_t want = std::min<size_t>(size_t(control >> 1) % (length + 1), size_ - pos_);
        std::memcpy(out, data_ + pos_, want);
        pos_ += want;
        return int(want);
    }

private:
    std::mutex m_;
    const uint8_t *data_;
    size_t size_;
    size_t pos_ = 0;
};

class WireDevice final : public HidDevice {
public:
    explicit WireDevice(Wire &wire) : wire_(wire) {}
    int setNonblocking(int) override { return 0; }
    int sendFeatureReport(const unsigned char *, size_t length) override { return int(length); }
    int getFeatureReport(unsigned char *data, size_t length) override { return wire_.answer(data, length); }
    int write(const unsigned char *, size_t length) override { return int(length); }
    int readTimeout(unsigned char *data, size_t length, int) override { return wire_.answer(data, length); }

private:
    Wire &wire_;
};

class WireBackend final : public HidBackend {
public:
    explicit WireBackend(Wire &wire) : wire_(wire) {}
    std::vector<HidDeviceInfo> enumerate(uint16_t vid, uint16_t pid) override
    {
        return {{"wire:cmd", vid, pid, 0xff01, 0x0001}, {"wire:evt", vid, pid, 0xff02, 0x0001}};
    }
    std::unique_ptr<HidDevice> openPath(const std::string &) override
    {
        if (wire_.exhausted())
            return nullptr;
        return std::make_unique<WireDevice>(wire_);
    }

private:
    Wire &wire_;
};

class Owner final : public DeviceOwner {
public:
    void deviceLightingEvent(const QVariantList &ledType) override
    {
        if (ledType.size() != 7)
            __builtin_trap();
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Wire wire(data, size);
    Hid_Thread link(std::make_unique<WireBackend>(wire));
    Owner owner;
    link.owner = &owner;
    link.buildDeviceList(readDeviceTable(paths::deviceTable(), {}));

    ushort version = 0;
    uchar b[7] = {};
    std::array<uchar, 128> block{};
    link.hid_80H_GetFWVersion(version, b[0]);
    link.readKeyboardOption(b[0], b[1], b[2]);
    link.hid_84H_GetButtonSensitivity(b[0]);
    link.hid_88H_GetLEDType(b[0], b[1], b[2], b[3], b[4], b[5], b[6]);
    link.hid_8CH_GetKeyMatrix_1(block.data());
    link.hid_B0H_GetSevenColor(block.data());
    link.hid_A1H_GetCurrentProfile(b[0]);
    link.hid_92H_GetUserPicture(1, 2, block.data());

    QString out, err;
    QTextStream o(&out), e(&err);
    for (const char *command : {"info", "profile"}) {
        cli::Request r;
        r.command = QLatin1String(command) == QLatin1String("info") ? cli::Command::Info : cli::Command::ShowProfile;
        cli::run(r, link, cli::Limits(), QString(), o, e);
    }
    cli::Request exportRequest;
    exportRequest.command = cli::Command::Export;
    exportRequest.file = fuzz::folder().filePath(QStringLiteral("export.pf"));
    cli::run(exportRequest, link, cli::Limits(), QString(), o, e);

    // The listener reads what is left, until the wire runs dry and the open fails.
    link.startListener(0);
    while (link.isListenerRunning() && !wire.exhausted())
        QThread::yieldCurrentThread();
    link.stopListener();
    return 0;
}
