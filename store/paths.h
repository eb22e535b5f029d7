#pragma once
// Every file location of the installation, in one place. Paths are relative to the
// working directory, which start-up makes the installation's folder (the program's own
// folder when modules/ lies beside it).
#include <QString>

namespace paths {

inline QString modules() { return QStringLiteral("./modules"); }
inline QString settingDir() { return modules() + QStringLiteral("/setting"); }

// The modules folder that holds the files the user changes (settings, profiles, macros):
// modules() itself unless start-up chose a per-user folder (store/user_data.h). Every
// writable location goes through it; read-only data always comes from the installation.
QString writableModules();
// Empty goes back to modules().
void setWritableModules(const QString &folder);

inline QString apConfig() { return writableModules() + QStringLiteral("/setting/apConfig.bin"); }
inline QString apConfigDefault() { return settingDir() + QStringLiteral("/apConfigD.bin"); }
// Profile number n counts from 1 (p1.bin .. p10.bin).
inline QString profile(int n) { return writableModules() + QStringLiteral("/setting/p%1.bin").arg(n); }
inline QString defaultProfile() { return settingDir() + QStringLiteral("/pD.bin"); }
inline QString hwDef() { return settingDir() + QStringLiteral("/HWDef.bin"); }
inline QString keyCodeDef() { return settingDir() + QStringLiteral("/KeyCodeDef.bin"); }
inline QString i18nDir() { return modules() + QStringLiteral("/i18n"); }
inline QString languageFile(const QString &code) { return i18nDir() + QStringLiteral("/lang_") + code + QStringLiteral(".ini"); }
inline QString macroDir() { return writableModules() + QStringLiteral("/macro"); }
inline QString helpDir() { return modules() + QStringLiteral("/help"); }
inline QString mediaDir() { return modules() + QStringLiteral("/media"); }
inline QString imgDir() { return modules() + QStringLiteral("/img"); }
inline QString fontFile() { return QStringLiteral("./IRANSansX-Regular.ttf"); }
inline QString deviceTable() { return QStringLiteral(":/DevInfo.ini"); }

} // namespace paths
