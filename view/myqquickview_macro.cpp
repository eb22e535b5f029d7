// The macro library, its import/export dialogs, the picture chooser and the macro
// download: the scene's side of the macro files and the keyboard's macro slots.
#include "view/myqquickview.h"

#include "device/hid_thread.h"
#include "macro/macro_download.h"
#include "macro/macro_encoder.h"
#include "macro/macro_library.h"
#include "store/paths.h"

#include <QFile>
#include <QStandardPaths>

namespace {

MacroLibrary library() { return MacroLibrary(paths::macroDir()); }

const QString kMacroFilter = QStringLiteral("Macro(*.mc)");

QString desktopFolder() { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }

// A language file supplies the warning texts; before one is loaded, English ones stand in.
QString messageOr(const QStringList &texts, int i, const QString &fallback)
{
    const QString text = texts.value(i);
    return text.isEmpty() ? fallback : text;
}

} // namespace

void myQQuickView::loadMacroIniFromFile(QVariant name)
{
    MacroLibrary lib = library();
    if (!lib.exists(name.toString()))
        return;
    const QString source =
        dialogs().getOpenFileName(this, QStringLiteral("Open File"), desktopFolder(), kMacroFilter);
    if (source.isEmpty())
        return;
    // The copy lands beside the macro and replaces it only when complete.
    reportWrite(lib.importFrom(name.toString(), source),
                QStringLiteral("%1: the macro could not be replaced by %2").arg(name.toString(), source));
}

void myQQuickView::saveMacroIniToFile(QVariant name)
{
    const MacroLibrary lib = library();
    if (!lib.exists(name.toString()))
        return;
    const QString target =
        dialogs().getSaveFileName(this, QStringLiteral("Save File"), desktopFolder(), kMacroFilter);
    if (target.isEmpty())
        return;
    // The dialog has asked before replacing a file; a failed copy leaves that file as it was.
    reportWrite(lib.exportTo(name.toString(), target), QStringLiteral("%1: could not be written").arg(target));
}

void myQQuickView::renameMacroIniFile(QVariant oldName, QVariant newName)
{
    renameMacro(oldName, newName); // the scene asks renameMacro when it tells why
}

QString myQQuickView::getCustomFilePath()
{
    const QString path = dialogs().getOpenFileName(
        this, QStringLiteral("Open File"), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
        QStringLiteral("Image Files(*.png)"));
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        dialogs().warning(nullptr, messageOr(messageTexts, 2, QStringLiteral("Open File")),
                          QStringLiteral("%1%2").arg(
                              messageOr(messageTexts, 3, QStringLiteral("This file cannot be opened: ")), path));
        return {};
    }
    file.close();
    return path;
}

void myQQuickView::initMacroIni(uchar maxMacro)
{
    library().initSlots(maxMacro);
}

QVariant myQQuickView::createMacroIni()
{
    const QString name = library().create();
    reportWrite(!name.isEmpty(), QStringLiteral("%1: no new macro file could be made").arg(paths::macroDir()));
    return name;
}

QVariant myQQuickView::deleteMacroIni(QVariant name)
{
    return library().remove(name.toString());
}

QStringList myQQuickView::getMacroIniNames()
{
    return library().fileNames();
}

QVariant myQQuickView::saveMacroIni(QVariant name, QStringList macros)
{
    int slot = -1;
    MacroLibrary lib = library();
    if (!lib.exists(name.toString()))
        return false; // nothing of the user's to keep
    const bool saved = lib.saveLines(name.toString(), macros, &slot);
    reportWrite(saved, QStringLiteral("%1: the macro could not be saved").arg(name.toString()));
    if (!saved)
        return false;
    // The file is written and closed, so the download reads the new lines.
    if (slot >= MacroLibrary::kFirstDownloadSlot && slot <= MacroLibrary::kLastDownloadSlot)
        ui_10H_SetMacroKey(slot, name);
    return true;
}

QStringList myQQuickView::loadMacroIni(QVariant name)
{
    return library().loadLines(name.toString());
}

QVariantList myQQuickView::loadMacroIniConfig(QVariant name)
{
    return library().loadConfig(name.toString());
}

void myQQuickView::setMacroIniConfig(QVariant name, QVariantList config)
{
    MacroLibrary lib = library();
    if (!lib.exists(name.toString()) || config.size() < 2)
        return;
    reportWrite(lib.setConfig(name.toString(), config, hidLink ? hidLink->currentDevice() : 0u),
                QStringLiteral("%1: the macro's settings could not be saved").arg(name.toString()));
}

QList<uchar> myQQuickView::macroIncode(QStringList macros)
{
    return macro::macroIncode(macros, keyNameMap);
}

void myQQuickView::ui_10H_SetMacroKey(QVariant macroId, QVariant name)
{
    const QString macroName = name.toString();
    const std::optional<uchar> slot = macro::slotNumber(macroId);
    if (!slot || !MacroLibrary::isSafeName(macroName))
        return;
    // A missing file gives no lines, and the empty macro then clears the slot.
    const QList<uchar> stream = macroIncode(loadMacroIni(macroName));
    macro::SlotBuffer fits;
    if (macro::toSlotBuffer(stream, fits)) {
        const uchar id = *slot;
        onLink([id, stream](Hid_Thread *link) { macro::downloadStream(link, id, stream); });
    } else {
        dialogs().warning(nullptr, messageOr(messageTexts, 0, QStringLiteral("Macro too long")),
                          messageOr(messageTexts, 1,
                                    QStringLiteral("This macro does not fit into the keyboard's memory. "
                                                   "Remove some keys or delays.")));
    }
}
