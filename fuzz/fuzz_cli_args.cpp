// r5ctl's command line: arguments separated by NUL bytes.
#include "cli/cli_args.h"
#include "cli/lighting_names.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QStringList args{QStringLiteral("r5ctl")};
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QByteArray &a : bytes.split('\0'))
        args << QString::fromLocal8Bit(a);
    const cli::Request r = cli::parseArguments(args);
    // A request that parsed is in range.
    if (r.error == cli::kOk) {
        if (r.command == cli::Command::SetProfile && (r.profile < 1 || r.profile > cli::kMaxProfiles))
            __builtin_trap();
        // The slot's range is the installation's, checked by the command against the
        // hardware definition: what parses is the number given.
        if (r.command == cli::Command::Macro && r.slotText.isEmpty())
            __builtin_trap();
        // A colour name waits for the palette; it is one of the names, and no place is given.
        if (!r.colourName.isEmpty() && (!cli::colourNames().contains(r.colourName) || r.lighting[4]))
            __builtin_trap();
        if (r.command == cli::Command::Lighting) {
            // The effect is always given; a full record is one the keyboard knows.
            if (!r.lighting[0])
                __builtin_trap();
            std::array<int, 7> record{0, 0, 0, 0, 0, 0, 0};
            for (int i = 0; i < 7; ++i)
                record[i] = r.lighting[i].value_or(0);
            if (!cli::ledRecordProblem(record).isEmpty())
                __builtin_trap();
        }
    }
    return 0;
}
