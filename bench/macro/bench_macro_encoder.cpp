// Prints what encoding a full macro (31 keystrokes, exactly the 128 bytes of a slot)
// and building its slot block cost.
#include "macro/macro_encoder.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

int main()
{
    const QMap<QString, uchar> keys{{QStringLiteral("A"), 0x04}, {QStringLiteral("B"), 0x05},
                                    {QStringLiteral("Enter"), 0x28}, {QStringLiteral("MS-L"), 0xF0}};
    QStringList lines;
    const QStringList names = keys.keys();
    for (int i = 0; i < 31; ++i) {
        const QString &name = names.at(i % names.size());
        lines << name + macro::kDownCommand << name + macro::kUpCommand;
    }

    constexpr int kRounds = 20000;
    constexpr int kRuns = 5;
    std::vector<double> perCall;
    unsigned checksum = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kRounds; ++i) {
            const QList<uchar> stream = macro::macroIncode(lines, keys);
            macro::SlotBuffer buffer;
            if (!macro::toSlotBuffer(stream, buffer))
                return 1;
            checksum += buffer[127] + buffer[static_cast<size_t>(i % 128)];
        }
        perCall.push_back(double(clock.nsecsElapsed()) / kRounds / 1000.0);
    }
    std::sort(perCall.begin(), perCall.end());
    const QList<uchar> stream = macro::macroIncode(lines, keys);
    std::printf("macro encoder: %d action lines -> %lld-byte stream -> 128-byte slot block\n",
                int(lines.size()), static_cast<long long>(stream.size()));
    std::printf("  per macro (encode + block): median %.2f us, best %.2f us, worst %.2f us (%d runs x %d)\n",
                perCall[perCall.size() / 2], perCall.front(), perCall.back(), kRuns, kRounds);
    std::printf("  (checksum %u)\n", checksum);
    return 0;
}
