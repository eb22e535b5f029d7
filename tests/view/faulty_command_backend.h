#pragma once
// A keyboard with one command gone wrong, between a link and the backend that reaches the
// keyboard: everything else goes through as it is.
//  - Unanswered: the feature reply to the command fails, as a read the keyboard ignores.
//  - Forgotten: the command and its data phase (output reports) are taken and dropped, so
//    the keyboard keeps none of it; what a read-back then finds.
#include "device/hid_backend.h"

#include <atomic>
#include <cstdint>
#include <memory>

class FaultyCommandBackend final : public HidBackend {
public:
    enum class Fault { Unanswered, Forgotten };

    FaultyCommandBackend(std::unique_ptr<HidBackend> inner, Fault fault, uint8_t code)
        : inner_(std::move(inner)), fault_(fault), code_(code) {}
    std::vector<HidDeviceInfo> enumerate(uint16_t v, uint16_t p) override { return inner_->enumerate(v, p); }
    std::unique_ptr<HidDevice> openPath(const std::string &path) override
    {
        auto dev = inner_->openPath(path);
        if (!dev)
            return nullptr;
        return std::make_unique<Device>(std::move(dev), this);
    }

private:
    bool hit(Fault fault) const { return fault_ == fault && lastCode_ == code_; }

    class Device final : public HidDevice {
    public:
        Device(std::unique_ptr<HidDevice> d, FaultyCommandBackend *b) : dev_(std::move(d)), backend_(b) {}
        int setNonblocking(int n) override { return dev_->setNonblocking(n); }
        int sendFeatureReport(const unsigned char *data, size_t length) override
        {
            if (length > 1)
                backend_->lastCode_ = data[1];
            if (backend_->hit(Fault::Forgotten))
                return int(length);
            return dev_->sendFeatureReport(data, length);
        }
        int getFeatureReport(unsigned char *data, size_t length) override
        {
            if (backend_->hit(Fault::Unanswered))
                return -1;
            return dev_->getFeatureReport(data, length);
        }
        int write(const unsigned char *data, size_t length) override
        {
            if (backend_->hit(Fault::Forgotten))
                return int(length);
            return dev_->write(data, length);
        }
        int readTimeout(unsigned char *data, size_t length, int ms) override
        {
            return dev_->readTimeout(data, length, ms);
        }

    private:
        std::unique_ptr<HidDevice> dev_;
        FaultyCommandBackend *backend_;
    };

    std::unique_ptr<HidBackend> inner_;
    const Fault fault_;
    const uint8_t code_;
    std::atomic<uint8_t> lastCode_{0};
};
