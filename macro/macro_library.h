#pragma once
// The macro library: one INI file per macro in a folder (normally paths::macroDir()),
// "<name>.bin", with group config (index = bound slot or -1, total, repeat, did) and
// group macro (the action lines 0 .. total-1). Every call opens the file anew and keeps
// nothing in memory. Names come from the user and the scene, so a name that could
// leave the folder is refused: the call does nothing and returns its empty result.
#include <QString>
#include <QStringList>
#include <QVariantList>

class MacroLibrary {
public:
    // Lines beyond this count in a file are not read: a corrupt total must not make a
    // read allocate without bound. A keyboard slot holds at most 62 key events anyway.
    static constexpr int kMaxLines = 10000;
    // Macros bound to these slots are downloaded after each save.
    static constexpr int kFirstDownloadSlot = 0;
    static constexpr int kLastDownloadSlot = 16;

    explicit MacroLibrary(const QString &folder);

    const QString &folder() const { return folder_; }

    // Not empty, not "." or "..", no path separator, no NUL.
    static bool isSafeName(const QString &name);
    // "Macro. " and n in at least three digits.
    static QString defaultName(int n);
    // The file of a name; empty for an unsafe name.
    QString filePath(const QString &name) const;
    bool exists(const QString &name) const;

    // File names ("<name>.bin", hidden ones included) sorted by name ignoring case.
    QStringList fileNames() const;
    // A new unbound macro under the first free default name; empty when it could not
    // be written.
    QString create();
    // True when the file existed and was removed.
    bool remove(const QString &name);
    // The action lines; empty for a missing file.
    QStringList loadLines(const QString &name) const;
    // Replaces the action lines of an existing macro; false when there is no such file or
    // the write failed. *boundSlot receives config/index (-1 when unbound, 0 when present
    // but not a number).
    bool saveLines(const QString &name, const QStringList &lines, int *boundSlot = nullptr);
    // Lines and config (as saveLines and setConfig) of an existing macro in one
    // replacement of its file, so no reader ever sees the new lines with the old config.
    bool saveMacro(const QString &name, const QStringList &lines, const QVariantList &config, uint device);
    // [index, repeat] of an existing macro, empty otherwise.
    QVariantList loadConfig(const QString &name) const;
    // Stores index = config[0], repeat = config[1] as given and did = device; does nothing
    // for a missing file or a list of fewer than two values.
    bool setConfig(const QString &name, const QVariantList &config, uint device);
    // Replaces an existing macro with a copy of sourcePath; on any failure the macro is
    // left as it was.
    bool importFrom(const QString &name, const QString &sourcePath);
    // Copies an existing macro to targetPath, replacing a file there only once the copy
    // is complete.
    bool exportTo(const QString &name, const QString &targetPath) const;
    // Why a rename was refused.
    enum class RenameError { None, BadName, TooLong, Taken, Failed };
    // Renames a macro file; nothing happens when the old file is missing, the new name is
    // not a file name, too long for its folder, or taken.
    bool rename(const QString &oldName, const QString &newName, RenameError *error = nullptr);
    // Leaves exactly one macro file per slot 0 .. slotCount-1: removes unbound files,
    // files bound outside the range and later claimants of a slot (in name order), then
    // creates a file for every unclaimed slot.
    void initSlots(int slotCount);

private:
    bool writeNewFile(const QString &path, int index);

    QString folder_;
};
