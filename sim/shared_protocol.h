#pragma once
// The wire between the shared simulated keyboard (r5sim) and the programs that use it.
// One SOCK_SEQPACKET connection per open interface, as each hidraw open is a file of its
// own; every request gets exactly one reply. The keyboard itself is one SimKeyboard in
// r5sim, so, like the real one, it answers a feature read with the reply to the last
// request from anyone.
//
//   request: op (1 byte), then its arguments      reply: int32 result, then data
//   Enumerate  vid u16, pid u16                   count; per device: vid, pid, usage page,
//                                                 usage (u16 each), path length u8, path
//   Access     path                               0 or the errno an open would give
//   Open       path                               0 or -errno; binds the connection
//   SetNonblocking  flag u8                       0
//   SendFeature / Write  report bytes             hidapi result
//   GetFeature length u32, buffer bytes           hidapi result, the bytes read
//   Read       length u32, time-out i32 (ms)      hidapi result, the bytes read
//   Control    text                               0 or -1, answer text
//
// Numbers are little-endian. A transfer's buffer holds at most kMaxReport bytes; a reply
// carries exactly as many bytes as its result counts, never more than the buffer holds.
// Anything else (a wrong length, bytes left over) is not a message of this wire.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace simshared {

enum class Op : uint8_t {
    Enumerate = 1,
    Access = 2,
    Open = 3,
    SetNonblocking = 4,
    SendFeature = 5,
    GetFeature = 6,
    Write = 7,
    Read = 8,
    Control = 9,
};

inline constexpr size_t kMaxMessage = 4096;
inline constexpr uint32_t kMaxReport = 1024;
inline constexpr int32_t kMaxDevices = 16;

// The files of one shared keyboard inside its folder.
inline std::string socketPath(const std::string &folder) { return folder + "/socket"; }
inline std::string lockPath(const std::string &folder) { return folder + "/lock"; }   // transfers
inline std::string serverLockPath(const std::string &folder) { return folder + "/server.lock"; }
inline std::string statePath(const std::string &folder) { return folder + "/state"; } // plugged, generation

// A message under construction or being read.
class Message {
public:
    Message() = default;
    explicit Message(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

    void putU8(uint8_t v) { bytes_.push_back(v); }
    void putU16(uint16_t v);
    void putI32(int32_t v);
    void putBytes(const uint8_t *data, size_t n) { bytes_.insert(bytes_.end(), data, data + n); }
    void putText(const std::string &s) { putBytes(reinterpret_cast<const uint8_t *>(s.data()), s.size()); }

    // Each getter fails (returns false) past the end, and leaves the message marked bad.
    bool getU8(uint8_t *v);
    bool getU16(uint16_t *v);
    bool getI32(int32_t *v);
    bool getBytes(size_t n, std::vector<uint8_t> *out);
    std::vector<uint8_t> rest();
    // Every byte has been read (and no getter failed).
    bool atEnd() const { return at_ == bytes_.size(); }

    const std::vector<uint8_t> &bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    size_t at_ = 0;
};

// A request as decoded; only the fields of its op are used.
struct Request {
    Op op = Op::Enumerate;
    uint16_t vendorId = 0, productId = 0; // Enumerate
    std::string text;                     // Access, Open: the path; Control: the command
    uint8_t flag = 0;                     // SetNonblocking
    std::vector<uint8_t> data;            // SendFeature, Write: the report; GetFeature: the buffer
    uint32_t length = 0;                  // GetFeature, Read: the buffer's size
    int32_t timeoutMs = 0;                // Read
};
bool operator==(const Request &a, const Request &b);

struct DeviceEntry {
    uint16_t vendorId = 0, productId = 0, usagePage = 0, usage = 0;
    std::string path; // at most 255 bytes
};
bool operator==(const DeviceEntry &a, const DeviceEntry &b);

struct Reply {
    int32_t result = -1;              // Enumerate: the number of devices
    std::vector<DeviceEntry> devices; // Enumerate
    std::vector<uint8_t> data;        // GetFeature, Read: the bytes read; Control: the answer
};
bool operator==(const Reply &a, const Reply &b);

// False for anything that is not a whole request (see above).
bool decodeRequest(const std::vector<uint8_t> &bytes, Request *request);
Message encodeRequest(const Request &request);
// The reply to a request of op whose buffer holds bufferLength bytes; false for anything
// that is not a whole reply to it, such as more bytes read than the buffer holds.
bool decodeReply(Op op, size_t bufferLength, const std::vector<uint8_t> &bytes, Reply *reply);
Message encodeReply(Op op, const Reply &reply);

// Sends one whole message; false on a closed or broken connection.
bool sendMessage(int fd, const Message &message);
// Receives one message; false on a closed connection, an error or a time-out (ms, <0: none).
bool receiveMessage(int fd, Message *message, int timeoutMs = -1);
// A connected socket, or -1 with errno set.
int connectTo(const std::string &socketFile);

} // namespace simshared
