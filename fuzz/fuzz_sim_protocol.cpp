// The shared simulated keyboard's wire: arbitrary bytes as a request (first byte even) or
// as the reply to a request (first byte odd; then the op and the buffer's size, u16). What
// decodes must encode to the very bytes it came from, and decode again to the same message.
#include "sim/shared_protocol.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const bool isReply = data[0] & 1;
    ++data;
    --size;
    if (!isReply) {
        const std::vector<uint8_t> bytes(data, data + size);
        simshared::Request request;
        if (!simshared::decodeRequest(bytes, &request))
            return 0;
        const std::vector<uint8_t> encoded = simshared::encodeRequest(request).bytes();
        simshared::Request again;
        if (encoded != bytes || !simshared::decodeRequest(encoded, &again) || !(again == request))
            __builtin_trap();
        return 0;
    }
    if (size < 3)
        return 0;
    const auto op = static_cast<simshared::Op>(data[0] % 11);
    const size_t bufferLength = size_t(data[1] | (data[2] << 8));
    const std::vector<uint8_t> bytes(data + 3, data + size);
    simshared::Reply reply;
    if (!simshared::decodeReply(op, bufferLength, bytes, &reply))
        return 0;
    // The count never exceeds what the caller's buffer holds.
    if (reply.result > 0 && (op == simshared::Op::GetFeature || op == simshared::Op::Read)
        && (size_t(reply.result) > bufferLength || reply.data.size() != size_t(reply.result)))
        __builtin_trap();
    const std::vector<uint8_t> encoded = simshared::encodeReply(op, reply).bytes();
    simshared::Reply again;
    if (encoded != bytes || !simshared::decodeReply(op, bufferLength, encoded, &again) || !(again == reply))
        __builtin_trap();
    return 0;
}
