#pragma once
// Carries out one r5ctl request on a discovered device link.
#include "cli/cli_args.h"

#include <QTextStream>

class Hid_Thread;

namespace cli {

struct Limits {
    int profiles = kMaxProfiles; // from the hardware definition
    int macroSlots = kMaxSlot;   // from the hardware definition, at most kMaxSlot
};

// The request's file names must already be absolute (or relative to the present working
// directory). keyCodeDefPath names the key-code table the macro encoder uses. Results go
// to out, messages to err; returns the exit code.
Exit run(const Request &request, Hid_Thread &link, const Limits &limits, const QString &keyCodeDefPath,
         QTextStream &out, QTextStream &err);

} // namespace cli
