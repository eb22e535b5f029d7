#pragma once
// The application settings file (apConfig.bin): the scene's positional settings list in
// group common (total, 0 .. total-1), the window title and the product names.
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

// common/name of the file, "" when it or the file is missing. Opens and closes the file.
QString readWindowTitle(const QString &apConfigPath);

// common/product_name as texts: a list in the file gives its elements, a single value one
// element, a missing key none.
QStringList readProductNames(QSettings &apConfig);

namespace store {

class SeenValues;

// Positions 0 .. common/total - 1; a missing position gives the integer 0, a missing or
// non-numeric total an empty list. Values keep what QSettings gives: texts from the file
// (a text that held an unquoted comma comes back as a list), or what was written this run.
QVariantList loadApConfig(QSettings &apConfig);

// Positions 0 .. common/total - 1 as loadApConfig gives them, remembered in *seen.
QVariantList loadApConfig(QSettings &apConfig, SeenValues *seen);

// Writes common/total and positions 0 .. size - 1; higher positions of an earlier, longer
// list stay (total hides them); name and product_name are left alone. The file is replaced
// as a whole and apConfig then reads it; on failure it stays as it was, false is returned
// and *error (when given) says why. With seen, a position the list gives as it was last
// read keeps what another program may have stored there since (SeenValues::merge).
bool saveApConfig(QSettings &apConfig, const QVariantList &apConfigs, QString *error = nullptr,
                  SeenValues *seen = nullptr);
// The same for the settings file at file, when no object reads it (its file was no regular
// file when it was to be opened: a save puts one in its place).
bool saveApConfig(const QString &file, const QVariantList &apConfigs, QString *error = nullptr,
                  SeenValues *seen = nullptr);

// Replaces the settings file of apConfig (settingsPath when apConfig is null) with a copy of
// factoryPath, through a temporary file renamed into place. Pending changes of the old
// object are written first, so nothing is left in it that could later be written over the
// restored file; it is then deleted and a new object on the same path, parented to parent,
// is returned. When the factory copy is one checkSettingsFile refuses (missing, unreadable,
// damaged), or a write fails, apConfig itself is returned untouched and the user's file is
// kept; failures leave *ok false, set *error and are reported on the debug output. A
// syntax error of the user's file never stops the reset.
QSettings *resetApConfig(QSettings *apConfig, const QString &settingsPath, const QString &factoryPath,
                         QObject *parent, bool *ok = nullptr, QString *error = nullptr);

// True when the image folder holds at least two sub-folders (skins); false when it is
// missing. Plain files do not count.
bool isSkinShow(const QString &imgDir);

// The URL to open for the web address of the settings list: a relative "file:" address
// (the installation's own help page) is resolved against baseDir, the program's folder;
// anything else is returned as it is.
QUrl resolveWebAddress(const QString &address, const QString &baseDir);

} // namespace store
