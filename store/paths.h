#pragma once
// Every file location of the installation, in one place. Paths are relative to the
// working directory, which start-up makes the program's own folder.
#include <QString>

namespace paths {

inline QString modules() { return QStringLiteral("./modules"); }
inline QString settingDir() { return modules() + QStringLiteral("/setting"); }
inline QString apConfig() { return settingDir() + QStringLiteral("/apConfig.bin"); }
inline QString apConfigDefault() { return settingDir() + QStringLiteral("/apConfigD.bin"); }
// Profile number n counts from 1 (p1.bin .. p10.bin).
inline QString profile(int n) { return settingDir() + QStringLiteral("/p%1.bin").arg(n); }
inline QString defaultProfile() { return settingDir() + QStringLiteral("/pD.bin"); }
inline QString hwDef() { return settingDir() + QStringLiteral("/HWDef.bin"); }
inline QString keyCodeDef() { return settingDir() + QStringLiteral("/KeyCodeDef.bin"); }
inline QString i18nDir() { return modules() + QStringLiteral("/i18n"); }
inline QString languageFile(const QString &code) { return i18nDir() + QStringLiteral("/lang_") + code + QStringLiteral(".ini"); }
inline QString macroDir() { return modules() + QStringLiteral("/macro"); }
inline QString mediaDir() { return modules() + QStringLiteral("/media"); }
inline QString imgDir() { return modules() + QStringLiteral("/img"); }
inline QString fontFile() { return QStringLiteral("./IRANSansX-Regular.ttf"); }
inline QString deviceTable() { return QStringLiteral(":/DevInfo.ini"); }

} // namespace paths
