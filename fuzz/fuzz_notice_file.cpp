// The profile notice file that the programs sharing the keyboard leave each other: the
// input is the file. What reads as a notice, written and read again, is the same notice.
#include "fuzz_support.h"
#include "ipc/keyboard_notice.h"
#include "ipc/runtime_dir.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initQt(argc, argv);
    qputenv("XDG_RUNTIME_DIR", fuzz::folder().path().toLocal8Bit());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = ipc::runtimeFolder() + QStringLiteral("/keyboard-profile");
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const auto notice = ipc::readProfileNotice();
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    // The file is read whole, or not at all.
    const auto parsed = size <= size_t(ipc::kMaxNoticeBytes) ? ipc::parseProfileNotice(text) : std::nullopt;
    if (notice.has_value() != parsed.has_value() || (notice && !(*notice == *parsed)))
        __builtin_trap();
    if (!notice)
        return 0;
    if (!ipc::writeProfileNotice(*notice))
        __builtin_trap();
    const auto again = ipc::readProfileNotice();
    if (!again || !(*again == *notice))
        __builtin_trap();
    return 0;
}
