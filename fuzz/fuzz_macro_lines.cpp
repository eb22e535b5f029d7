// Action lines into the keyboard's macro format.
#include "fuzz_support.h"
#include "macro/macro_encoder.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QMap<QString, uchar> keys{{QStringLiteral("A"), 4}, {QStringLiteral("B"), 5},
                                           {QStringLiteral("Zero"), 0}, {QStringLiteral("MS-L"), 0xF0}};
    const QStringList lines =
        QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)).split(QLatin1Char('\n'));
    const QList<uchar> stream = macro::macroIncode(lines, keys);
    if (stream.size() < 4 || stream.size() % 2 != 0)
        __builtin_trap(); // start and end units always, whole units only
    macro::SlotBuffer buffer;
    macro::toSlotBuffer(stream, buffer);
    return 0;
}
