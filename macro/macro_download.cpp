#include "macro/macro_download.h"

#include "device/hid_thread.h"

#include <cmath>

namespace macro {

std::optional<uchar> slotNumber(const QVariant &macroId)
{
    bool ok = false;
    qlonglong id = 0;
    if (macroId.typeId() == QMetaType::Double || macroId.typeId() == QMetaType::Float) {
        const double d = macroId.toDouble();
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 1e15)
            return std::nullopt;
        id = static_cast<qlonglong>(d);
        ok = true;
    } else {
        id = macroId.toString().trimmed().toLongLong(&ok, 10);
    }
    if (!ok)
        return std::nullopt;
    return static_cast<uchar>(id & 0xFF);
}

DownloadResult downloadStream(Hid_Thread *link, uchar slot, const QList<uchar> &stream)
{
    SlotBuffer buffer;
    if (!toSlotBuffer(stream, buffer))
        return DownloadResult::TooLong;
    if (!link)
        return DownloadResult::NoLink;
    // The link copies the block before it returns.
    link->hid_10H_SetMacroKey(slot, buffer.data());
    return DownloadResult::Sent;
}

} // namespace macro
