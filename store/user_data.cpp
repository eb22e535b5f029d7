#include "store/user_data.h"

#include "store/atomic_file.h"
#include "store/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace store {

namespace {

const QString kModules = QStringLiteral("modules");

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// Creates folder (and parents) readable by its owner only: profiles and macros are the
// user's own business.
bool makePrivateFolder(const QString &folder, QString *error)
{
    if (QFileInfo(folder).isDir())
        return true;
    if (!QDir().mkpath(folder))
        return fail(error, QStringLiteral("%1: cannot create the folder").arg(folder));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

bool seedFile(const QString &source, const QString &target, QString *error)
{
    const QFileInfo existing(target);
    if (existing.exists() || existing.isSymLink() || !QFileInfo(source).isFile())
        return true;
    return atomicCopy(source, target, error);
}

} // namespace

QString installationRoot(const QString &appDir)
{
    const QDir app(appDir);
    if (QFileInfo(app.filePath(kModules)).isDir())
        return app.absolutePath();
    const QString shared = QDir::cleanPath(app.absoluteFilePath(QStringLiteral("../share/") + kProgramFolder));
    if (QFileInfo(shared + QLatin1Char('/') + kModules).isDir())
        return shared;
    return app.absolutePath();
}

bool isWritableFolder(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    QTemporaryFile probe(folder + QStringLiteral("/.write-test-XXXXXX"));
    return probe.open(); // removed again when probe goes
}

QString userDataHome(QString *error)
{
    // The XDG rule: a relative $XDG_DATA_HOME is invalid and ignored. Without a home, no
    // guess ("//.local/share" under an unset HOME) is made.
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg);
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty() || !QDir::isAbsolutePath(home)) {
        if (error)
            *error = home.isEmpty() ? QStringLiteral("HOME is not set, so there is no folder for the user's data")
                                    : QStringLiteral("HOME (\"%1\") is not an absolute folder").arg(home);
        return {};
    }
    return QDir::cleanPath(home) + QStringLiteral("/.local/share");
}

QString userModulesFolder(QString *error)
{
    const QString base = userDataHome(error);
    if (base.isEmpty())
        return {};
    return base + QLatin1Char('/') + QLatin1String(kProgramFolder) + QLatin1Char('/') + kModules;
}

bool seedUserData(const QString &installModules, const QString &userModules, QString *error)
{
    if (userModules.isEmpty())
        return fail(error, QStringLiteral("no user data folder"));
    const QString userRoot = QFileInfo(userModules).absolutePath();
    const QString setting = userModules + QStringLiteral("/setting");
    const QString macros = userModules + QStringLiteral("/macro");
    const bool newMacroFolder = !QFileInfo(macros).exists();
    if (!makePrivateFolder(userRoot, error) || !makePrivateFolder(setting, error)
        || !makePrivateFolder(macros, error))
        return false;

    const QString installSetting = installModules + QStringLiteral("/setting");
    QString source = installSetting + QStringLiteral("/apConfig.bin");
    if (!QFileInfo(source).isFile())
        source = installSetting + QStringLiteral("/apConfigD.bin");
    bool ok = seedFile(source, setting + QStringLiteral("/apConfig.bin"), error);

    static const QRegularExpression profileName(QStringLiteral("^p[0-9]+\\.bin$"));
    const QStringList installed = QDir(installSetting).entryList(QDir::Files);
    for (const QString &name : installed)
        if (profileName.match(name).hasMatch())
            ok = seedFile(installSetting + QLatin1Char('/') + name, setting + QLatin1Char('/') + name, error) && ok;

    if (newMacroFolder) {
        const QString installMacros = installModules + QStringLiteral("/macro");
        for (const QString &name : QDir(installMacros).entryList({QStringLiteral("*.bin")}, QDir::Files))
            ok = seedFile(installMacros + QLatin1Char('/') + name, macros + QLatin1Char('/') + name, error) && ok;
    }
    return ok;
}

void cleanUpInterruptedWrites(const QString &modules)
{
    for (const char *sub : {"/setting", "/macro"}) {
        const QString folder = modules + QLatin1String(sub);
        if (QFileInfo(folder).isDir())
            removeStaleTemporaries(folder);
    }
}

DataLocation selectDataLocation(const QString &installRoot, bool installedLayout, const QString &userModules)
{
    DataLocation out;
    out.installRoot = QDir(installRoot).absolutePath();
    const QString own = out.installRoot + QLatin1Char('/') + kModules;
    const QString ownSetting = own + QStringLiteral("/setting");
    const QString ownMacros = own + QStringLiteral("/macro");
    // The macro folder may be missing in an own copy; it is made at the first macro.
    const bool ownWritable = isWritableFolder(ownSetting)
        && (QFileInfo(ownMacros).isDir() ? isWritableFolder(ownMacros) : isWritableFolder(own));
    if (!installedLayout && ownWritable) {
        out.writableModules = paths::modules();
        paths::setWritableModules(QString());
        return out;
    }
    out.perUser = true;
    out.writableModules = userModules.isEmpty() ? userModulesFolder(&out.error) : userModules;
    if (out.writableModules.isEmpty()) {
        // *error says why. Writes must fail rather than land in the installation, which
        // belongs to the package manager (and which root could write).
        paths::setWritableModules(QStringLiteral("/nonexistent/r5config/modules"));
        return out;
    }
    if (seedUserData(own, out.writableModules, &out.error))
        out.error.clear();
    paths::setWritableModules(out.writableModules);
    return out;
}

} // namespace store
