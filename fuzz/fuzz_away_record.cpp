// The switcher's record of a held away profile, which a killed switcher leaves in the
// runtime folder: the input is the file. What reads as a record is what the parser takes,
// and written and read again it is the same record.
#include "focus/away_record.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const focus::AwayRecordFile file(fuzz::folder().filePath(QStringLiteral("away-state")));
    {
        QFile f(file.path());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const focus::AwayRecordFile::Found found = file.read();
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    // The file is read whole, or not at all.
    const auto parsed = size <= size_t(focus::kMaxAwayRecordBytes) ? focus::parseAwayRecord(text) : std::nullopt;
    const bool ok = found.status == focus::AwayRecordFile::Found::Ok;
    if (ok != parsed.has_value() || (ok && !(found.record == *parsed)))
        __builtin_trap();
    if (!ok)
        return 0;
    if (found.record.away < 1 || found.record.away > 10 || (found.record.before && (*found.record.before < 1 || *found.record.before > 10)))
        __builtin_trap();
    if (!file.write(found.record))
        __builtin_trap();
    const focus::AwayRecordFile::Found again = file.read();
    if (again.status != focus::AwayRecordFile::Found::Ok || !(again.record == found.record))
        __builtin_trap();
    return 0;
}
