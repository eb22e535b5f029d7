#pragma once
// Where the program keeps the files a user changes. A copy run from its own writable
// folder keeps them in its modules/ folder, as it always has. An installed copy (data
// under <prefix>/share, or a modules/ folder the user cannot write) keeps them in the
// user's data folder, $XDG_DATA_HOME/r5config/modules, seeded on first start from the
// installed files; everything else is still read from the installation, so a reset
// restores the installed defaults and two users never share a file.
#include <QString>

namespace store {

// Name of the program's folders under share/ and the user's data folder.
inline constexpr char kProgramFolder[] = "r5config";

// The folder that holds modules/ for an executable in appDir: appDir when modules/ lies
// beside it (a build, or a copy unpacked anywhere), else <appDir>/../share/r5config when
// that holds modules/ (an installed copy), else appDir. Absolute.
QString installationRoot(const QString &appDir);

// True when a file can be created (and removed) in folder; tried, not read from mode
// bits, which do not tell for read-only file systems or root.
bool isWritableFolder(const QString &folder);

// $XDG_DATA_HOME when it is an absolute path (a relative one is ignored, as the XDG rule
// says), else $HOME/.local/share. Empty, with *error, when HOME is unset or relative.
QString userDataHome(QString *error = nullptr);
// <userDataHome>/r5config/modules. Empty, with *error, when there is no data home.
QString userModulesFolder(QString *error = nullptr);

// Removes, from the settings and macro folders of modules, the temporary files of writes
// that were killed part-way (a crash, a power cut). Run at start.
void cleanUpInterruptedWrites(const QString &modules);

// Makes userModules/setting and userModules/macro (private to the user) and copies from
// installModules what the user lacks: setting/apConfig.bin (apConfigD.bin when the
// installation has none) and every setting/p<n>.bin; the macro files only when the
// user's macro folder is new, so macros the user deleted do not come back. Existing user
// files are never touched. False with *error when a folder cannot be made or a seed copy
// fails.
bool seedUserData(const QString &installModules, const QString &userModules, QString *error = nullptr);

struct DataLocation {
    QString installRoot;     // absolute; holds modules/
    QString writableModules; // where settings, profiles and macros live
    bool perUser = false;
    QString error;           // why the per-user folder could not be prepared, if so
};

// Chooses the writable location for an installation at installRoot, prepares it and
// routes paths::writableModules() there. installedLayout is true when the data was found
// under share/ rather than beside the program: such a copy always uses the per-user
// folder, as the installed files belong to the package manager. userModules empty means
// userModulesFolder().
DataLocation selectDataLocation(const QString &installRoot, bool installedLayout,
                                const QString &userModules = QString());

} // namespace store
