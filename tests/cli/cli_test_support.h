#pragma once
// Runs r5ctl requests in-process against a simulated keyboard the test controls.
#include "cli/cli_args.h"
#include "cli/cli_run.h"
#include "sim_link.h"

#include <QTemporaryDir>

namespace clitest {

struct Outcome {
    cli::Exit code = cli::kFailed;
    QString out;
    QString err;
};

inline Outcome runCli(SimLink &link, const QStringList &args, const QString &keyCodeDef = QString(),
                      cli::Limits limits = cli::Limits())
{
    Outcome o;
    QTextStream out(&o.out);
    QTextStream err(&o.err);
    QStringList argv{QStringLiteral("r5ctl")};
    argv << args;
    o.code = cli::run(cli::parseArguments(argv), *link.hid, limits, keyCodeDef, out, err);
    out.flush();
    err.flush();
    return o;
}

inline void writeText(const QString &path, const QByteArray &text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
}

inline QByteArray readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace clitest
