#include "cli/cli_run.h"

#include "cli/lighting_names.h"
#include "device/hid_thread.h"
#include "ipc/keyboard_notice.h"
#include "macro/macro_download.h"
#include "macro/macro_encoder.h"
#include "macro/macro_library.h"
#include "store/device_values.h"
#include "store/ini_values.h"
#include "store/key_codes.h"
#include "store/paths.h"
#include "store/profile_content.h"
#include "store/regular_file.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace cli {

namespace {

// Longest wait for queued writes to reach the keyboard before reading them back.
constexpr int kSettleMs = 10000;

// A profile as the window's profile bar labels it: P01 for the first.
QString profileLabel(int profile) { return QStringLiteral("P%1").arg(profile + 1, 2, 10, QLatin1Char('0')); }

// What of a profile file was sent: "key assignments, lighting, palette, user pictures 1, 3".
QString contentSummary(const store::ProfileContent &c)
{
    QStringList parts;
    if (c.keyMatrix)
        parts << QStringLiteral("key assignments");
    if (c.ledType)
        parts << QStringLiteral("lighting");
    if (c.palette)
        parts << QStringLiteral("palette");
    QStringList pictures;
    for (int n = 0; n < store::kPictures; ++n)
        if (c.pictures[n])
            pictures << QString::number(n + 1);
    if (!pictures.isEmpty())
        parts << QStringLiteral("user picture%1 %2").arg(pictures.size() > 1 ? "s" : "", pictures.join(", "));
    return parts.join(QStringLiteral(", "));
}

// The stream of a macro with no action holds only its start and end units.
constexpr int kEmptyStreamBytes = 4;

class Runner {
public:
    Runner(Hid_Thread &link, const Limits &limits, const Request &request, QTextStream &out, QTextStream &err)
        : link_(link), limits_(limits), request_(request), out_(out), err_(err)
    {
    }

    // One line saying what a command changed, unless asked to be quiet.
    void report(const QString &line)
    {
        if (!request_.quiet)
            out_ << line << Qt::endl;
    }

    void printJson(const QJsonObject &object)
    {
        out_ << QJsonDocument(object).toJson(QJsonDocument::Compact) << Qt::endl;
    }

    Exit fail(Exit code, const QString &message)
    {
        err_ << "r5ctl: " << message << Qt::endl;
        return code;
    }

    bool present() const
    {
        const QList<DeviceLink> links = link_.deviceList();
        const uint cur = link_.currentDevice();
        return cur < uint(links.size()) && !links.at(cur).commandPath.isEmpty();
    }

    // After a failed exchange: gone (the open failed and emptied the path), held by
    // another program past the time-out, or silent.
    Exit lost(const QString &what)
    {
        if (!present())
            return fail(kNoKeyboard, QStringLiteral("the keyboard went away while %1").arg(what));
        if (link_.lastError() == TransferError::Busy)
            return fail(kNotAnswering,
                        QStringLiteral("the keyboard is busy: another program kept it for more than %1 s (%2)")
                            .arg(Hid_Thread::kQueryTimeoutMs / 1000.0)
                            .arg(what));
        return fail(kNotAnswering, QStringLiteral("the keyboard is not answering (%1)").arg(what));
    }

    bool hold() { return link_.holdKeyboard(Hid_Thread::kQueryTimeoutMs); }

    // kOk when a keyboard was found and this user may use it.
    Exit checkKeyboard()
    {
        const int access = link_.commandAccessError();
        if (access == EACCES || access == EPERM) {
            const QList<DeviceLink> links = link_.deviceList();
            const QString node = links.isEmpty() ? QString() : links.at(0).commandPath;
            return fail(kNoKeyboard,
                        QStringLiteral("permission denied: the keyboard is at %1, but this user may not use it. The "
                                       "udev rule 60-r5-keyboard.rules gives access to the user logged in at the seat "
                                       "(the local screen and keyboard) only; for ssh or headless use, see \"Access\" "
                                       "in man r5ctl")
                            .arg(node));
        }
        if (!present())
            return fail(kNoKeyboard, QStringLiteral("no keyboard found"));
        return kOk;
    }

    // The keyboard's current profile (from 0), or nullopt after a failed read.
    std::optional<int> currentProfile()
    {
        uchar profile = 0;
        if (!link_.readCurrentProfile(profile))
            return std::nullopt;
        return int(profile);
    }

    // The order of the two locks every program takes: a program never waits for a data
    // folder's lock while it holds the keyboard's, nor the other way round. A hold on the
    // keyboard kept through a 10 s wait for the data folder would fail every other
    // program's transfers in the meantime (the switcher's profile switch among them). So
    // the keyboard is let go once its transfers are done, before anything is recorded.
    void doneWithKeyboard() { link_.releaseKeyboard(); }

    // What the keyboard took goes into the user's profile, as the window records it. A
    // profile beyond the installation's files is not recorded anywhere.
    Exit record(int profile, const store::ProfileContent &content)
    {
        doneWithKeyboard();
        if (profile < 0 || profile >= limits_.profiles)
            return kOk;
        QString message;
        if (!store::recordProfileContent(paths::profile(profile + 1), content, &message))
            return fail(kCannotWrite, QStringLiteral("the keyboard took the settings, but they cannot be recorded: %1")
                                          .arg(message));
        return kOk;
    }

    // Every write is handed to the link's sender; wait until it has gone out.
    bool settle() { return link_.waitUntilIdle(kSettleMs); }

    bool readLed(std::array<uchar, 7> &led)
    {
        return link_.hid_88H_GetLEDType(led[0], led[1], led[2], led[3], led[4], led[5], led[6]);
    }

    // The block reads report no outcome, and a failed one hands back the caller's own
    // bytes. So each block is read twice, into buffers filled with 00 and with FF: where
    // the two agree, every byte came from the keyboard (or equals what it holds).
    template <size_t N, typename Read>
    bool readTwice(std::array<uchar, N> &out, Read read)
    {
        std::array<uchar, N> other;
        out.fill(0x00);
        other.fill(0xFF);
        read(out.data());
        read(other.data());
        return out == other;
    }

    bool readMatrix(store::KeyMatrix &m)
    {
        return readTwice(m, [this](uchar *b) {
            link_.hid_8CH_GetKeyMatrix_1(b);
            link_.hid_8DH_GetKeyMatrix_2(b + 128);
        });
    }

    bool readPicture(int index, store::PicturePlanes &planes)
    {
        for (int c = 0; c < 4; ++c)
            if (!readTwice(planes[c], [&](uchar *b) { link_.hid_92H_GetUserPicture(uchar(index), uchar(c), b); }))
                return false;
        return true;
    }

    bool readMacro(int slot, std::array<uchar, 128> &block)
    {
        return readTwice(block, [&](uchar *b) { link_.hid_90H_GetMacroKey(uchar(slot), b); });
    }

    Exit list();
    Exit info();
    Exit showProfile();
    Exit setProfile(int profile);
    Exit lighting(std::array<std::optional<int>, 7> fields);
    Exit apply(const QString &file);
    Exit exportTo(const QString &file);
    Exit macro(const QString &file, int slot, const QString &keyCodeDefPath);

private:
    Exit sendProfile(const store::ProfileContent &content);
    Exit sendAndRecord(const store::ProfileContent &content, int *profileSent = nullptr);
    Exit recordMacro(int slot, const QStringList &lines, const QString &file);

    Hid_Thread &link_;
    Limits limits_;
    const Request &request_;
    QTextStream &out_;
    QTextStream &err_;
};

Exit Runner::list()
{
    int found = 0;
    QJsonArray keyboards;
    for (const DeviceLink &l : link_.deviceList()) {
        if (l.commandPath.isEmpty() || l.eventPath.isEmpty())
            continue;
        ++found;
        const QString product = l.productName.isEmpty() ? QStringLiteral("R5") : l.productName;
        if (request_.json)
            keyboards.append(QJsonObject{{"index", int(l.index)},
                                         {"product", product},
                                         {"command", l.commandPath},
                                         {"event", l.eventPath}});
        else
            out_ << l.index << '\t' << product << '\t' << l.commandPath << '\t' << l.eventPath << Qt::endl;
    }
    if (request_.json)
        printJson({{"keyboards", keyboards}});
    if (found == 0)
        return fail(kNoKeyboard, QStringLiteral("no keyboard found"));
    return kOk;
}

Exit Runner::info()
{
    ushort version = 0;
    uchar layout = 0;
    uchar b1 = 0, b2 = 0, b3 = 0;
    if (!link_.readFirmware(version, layout) || !link_.readKeyboardOption(b1, b2, b3))
        return lost(QStringLiteral("reading the firmware version"));
    auto hex2 = [](int byte) { return QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0')); };
    const QString firmware = hex2(version >> 8) + QLatin1Char('.') + hex2(version & 0xFF);
    const QString mode = b1 ? QStringLiteral("gaming") : QStringLiteral("standard");
    if (request_.json) {
        printJson({{"firmware", firmware}, {"layout_mode", int(layout)}, {"keyboard_mode", mode}});
        return kOk;
    }
    out_ << "firmware\t" << firmware << Qt::endl;
    out_ << "layout mode\t" << int(layout) << Qt::endl;
    out_ << "keyboard mode\t" << mode << Qt::endl;
    return kOk;
}

Exit Runner::showProfile()
{
    const auto profile = currentProfile();
    if (!profile)
        return lost(QStringLiteral("reading the current profile"));
    if (request_.json)
        printJson({{"profile", *profile + 1}, {"profiles", limits_.profiles}});
    else
        out_ << *profile + 1 << Qt::endl;
    return kOk;
}

Exit Runner::setProfile(int profile)
{
    if (profile < 1 || profile > limits_.profiles)
        return fail(kOutOfRange, QStringLiteral("the profile must be from 1 to %1").arg(limits_.profiles));
    link_.hid_21H_SetCurrentProfile(uchar(profile - 1));
    if (!settle())
        return lost(QStringLiteral("switching the profile"));
    const auto now = currentProfile();
    if (!now)
        return lost(QStringLiteral("switching the profile"));
    if (*now != profile - 1)
        return fail(kNotAnswering, QStringLiteral("the keyboard did not switch to profile %1").arg(profile));
    report(QStringLiteral("profile: %1 is now current").arg(profileLabel(profile - 1)));
    // The others (a window, the switcher) follow. Unless they are told, a window shows the
    // old profile and the switcher takes it for current.
    QString noticeError;
    const bool told = ipc::publishProfile(profile - 1, &noticeError);
    // As the window does after a switch: the profile's lighting and palette as the keyboard
    // has them.
    store::ProfileContent c;
    std::array<uchar, 7> led{};
    if (readLed(led))
        c.ledType = led;
    store::SevenColorBlock block{};
    if (link_.hid_B0H_GetSevenColor(block.data()))
        c.palette = store::paletteFromBlock(block);
    const Exit recorded = c.isEmpty() ? kOk : record(profile - 1, c);
    if (!told)
        return fail(kCannotWrite, QStringLiteral("the keyboard switched, but the other programs cannot be told: %1")
                                      .arg(noticeError));
    return recorded;
}

Exit Runner::lighting(std::array<std::optional<int>, 7> fields)
{
    // The palette is the user's: a colour name is the place that holds that colour now,
    // and the report says which colour the place holds.
    store::SevenColorBlock block{};
    if (!link_.hid_B0H_GetSevenColor(block.data()))
        return lost(QStringLiteral("reading its palette"));
    // Values the keyboard cannot hold leave the colour its place alone.
    const std::optional<Palette> palette = paletteOf(store::paletteFromBlock(block));
    if (!request_.colourName.isEmpty()) {
        if (!palette)
            return fail(kNotAnswering, QStringLiteral("the keyboard's palette holds values it cannot show; give "
                                                      "--colour a place's number"));
        const auto place = placeOfColour(*palette, request_.colourName);
        if (!place)
            return fail(kUsage, QStringLiteral("no colour of the keyboard's palette is near %1; its places are %2, "
                                               "and 7 (loop). Give --colour a place's number, or change the "
                                               "palette on the window's COLOR page")
                                    .arg(request_.colourName, describePalette(*palette)));
        fields[4] = *place;
    }
    // What is not named stays as the keyboard has it, as the window keeps the
    // backlighting bytes when it applies the colour page.
    std::array<uchar, 7> led{};
    if (std::any_of(fields.begin(), fields.end(), [](const std::optional<int> &f) { return !f; })
        && !readLed(led))
        return lost(QStringLiteral("reading its lighting"));
    std::array<int, 7> record{};
    for (int i = 0; i < 7; ++i) {
        if (fields[i])
            led[i] = uchar(*fields[i]);
        record[i] = led[i];
    }
    store::ProfileContent content;
    content.ledType = led;
    const Exit e = sendAndRecord(content);
    if (e == kOk)
        report(QStringLiteral("lighting: ") + describeLedRecord(record, palette));
    return e;
}

Exit Runner::sendAndRecord(const store::ProfileContent &content, int *profileSent)
{
    // Where to record is known before anything is sent: a profile read that fails leaves
    // the keyboard untouched.
    const auto profile = currentProfile();
    if (!profile)
        return lost(QStringLiteral("reading the current profile"));
    const Exit sent = sendProfile(content);
    if (sent != kOk)
        return sent;
    if (profileSent)
        *profileSent = *profile;
    return record(*profile, content);
}

Exit Runner::sendProfile(const store::ProfileContent &c)
{
    // Sent in the order the program applies them; then everything is read back.
    store::KeyMatrix matrix{};
    if (c.keyMatrix) {
        matrix = store::keyMatrixFromList(*c.keyMatrix);
        link_.hid_0CH_SetKeyMatrix_1(matrix.data());
        link_.hid_0DH_SetKeyMatrix_2(matrix.data() + 128);
    }
    if (c.ledType) {
        const auto &l = *c.ledType;
        link_.hid_08H_SetLEDType(l[0], l[1], l[2], l[3], l[4], l[5], l[6]);
    }
    store::SevenColorBlock block{};
    if (c.palette) {
        block = store::sevenColorBlock(*c.palette);
        link_.hid_30H_SetSevenColor(block.data());
    }
    std::array<store::PicturePlanes, store::kPictures> planes{};
    for (int n = 0; n < store::kPictures; ++n) {
        if (!c.pictures[n])
            continue;
        planes[n] = store::picturePlanes(*c.pictures[n]);
        for (int plane = 0; plane < 4; ++plane)
            link_.hid_12H_SetUserPicture(uchar(n), uchar(plane), planes[n][plane].data());
    }
    if (!settle())
        return lost(QStringLiteral("sending the settings"));

    const QString what = QStringLiteral("reading the settings back");
    if (c.keyMatrix) {
        store::KeyMatrix back{};
        if (!readMatrix(back))
            return lost(what);
        if (back != matrix)
            return fail(kNotAnswering, QStringLiteral("the keyboard did not take the key assignments"));
    }
    if (c.ledType) {
        std::array<uchar, 7> back{};
        if (!readLed(back))
            return lost(what);
        if (back != *c.ledType)
            return fail(kNotAnswering, QStringLiteral("the keyboard did not take the lighting record"));
    }
    if (c.palette) {
        store::SevenColorBlock back{};
        if (!link_.hid_B0H_GetSevenColor(back.data()))
            return lost(what);
        if (!std::equal(block.begin(), block.begin() + store::kPaletteValues, back.begin()))
            return fail(kNotAnswering, QStringLiteral("the keyboard did not take the palette"));
    }
    for (int n = 0; n < store::kPictures; ++n) {
        if (!c.pictures[n])
            continue;
        store::PicturePlanes back{};
        if (!readPicture(n, back))
            return lost(what);
        if (back != planes[n])
            return fail(kNotAnswering, QStringLiteral("the keyboard did not take user picture %1").arg(n + 1));
    }
    return kOk;
}

Exit Runner::apply(const QString &file)
{
    store::ProfileContent content;
    QString message;
    if (!store::readProfileContent(file, &content, &message))
        return fail(kBadFile, message);
    if (const Exit e = checkKeyboard(); e != kOk)
        return e;
    if (!hold())
        return lost(QStringLiteral("waiting for the keyboard"));
    int profile = 0;
    const Exit e = sendAndRecord(content, &profile);
    if (e == kOk)
        report(QStringLiteral("apply: %1 sent to %2 (%3)").arg(file, profileLabel(profile), contentSummary(content)));
    return e;
}

Exit Runner::exportTo(const QString &file)
{
    store::ProfileContent c;
    const QString what = QStringLiteral("reading its settings");
    std::array<uchar, 7> led{};
    if (!readLed(led))
        return lost(what);
    c.ledType = led;
    store::SevenColorBlock block{};
    if (!link_.hid_B0H_GetSevenColor(block.data()))
        return lost(what);
    c.palette = store::paletteFromBlock(block);
    store::KeyMatrix matrix{};
    if (!readMatrix(matrix))
        return lost(what);
    QVariantList keys;
    for (int m = 0; m < store::kMatrixPositions; ++m)
        keys << store::keyPairAt(matrix, m);
    c.keyMatrix = keys;
    for (int n = 0; n < store::kPictures; ++n) {
        store::PicturePlanes planes{};
        if (!readPicture(n, planes))
            return lost(what);
        c.pictures[n] = store::pictureFromPlanes(planes);
    }
    QString message;
    if (!store::writeProfileContent(file, c, &message))
        return fail(kCannotWrite, message);
    report(QStringLiteral("export: the keyboard's current profile is in %1").arg(file));
    return kOk;
}

Exit Runner::macro(const QString &file, int slotNumber, const QString &keyCodeDefPath)
{
    const int slotCount = std::clamp(limits_.macroSlots, 1, kMaxSlot);
    if (slotNumber < 1 || slotNumber > slotCount)
        return fail(kOutOfRange, QStringLiteral("the macro slot must be from 1 to %1, not %2 (macro slots count "
                                                "from 1, as in the window)")
                                     .arg(slotCount)
                                     .arg(request_.slotText.isEmpty() ? QString::number(slotNumber)
                                                                      : request_.slotText));
    const int slot = slotNumber - 1;
    const QFileInfo info(file);
    if (QString why; !store::mayRead(file, &why))
        return fail(kBadFile, why);
    if (!info.isFile())
        return fail(kBadFile, QStringLiteral("%1: no such file").arg(file));
    {
        QFile probe(file);
        if (!probe.open(QIODevice::ReadOnly))
            return fail(kBadFile, QStringLiteral("%1: %2").arg(file, probe.errorString()));
    }
    {
        const QSettings s(file, QSettings::IniFormat);
        if (s.status() != QSettings::NoError || !s.contains(QStringLiteral("config/total")))
            return fail(kBadFile, QStringLiteral("%1: not a macro file").arg(file));
    }
    // The library reads "<name>.bin" of a folder; an exchange file (.mc) is read from a
    // private copy under that name.
    QStringList lines;
    if (info.suffix() == QLatin1String("bin") && MacroLibrary::isSafeName(info.completeBaseName())) {
        lines = MacroLibrary(info.absolutePath()).loadLines(info.completeBaseName());
    } else {
        QTemporaryDir temp;
        if (!temp.isValid() || !QFile::copy(file, temp.filePath(QStringLiteral("macro.bin"))))
            return fail(kFailed, QStringLiteral("%1: cannot be read").arg(file));
        lines = MacroLibrary(temp.path()).loadLines(QStringLiteral("macro"));
    }
    const QList<uchar> stream = macro::macroIncode(lines, readKeyNameMap(keyCodeDefPath));
    // An empty macro would silently clear the slot: a file like that is a mistake.
    if (stream.size() <= kEmptyStreamBytes)
        return fail(kBadFile, QStringLiteral("%1: none of its %2 lines is an action the keyboard can play (key down, "
                                             "key up or delay with a known key name)")
                                  .arg(file)
                                  .arg(lines.size()));
    macro::SlotBuffer buffer{};
    if (!macro::toSlotBuffer(stream, buffer))
        return fail(kBadFile, QStringLiteral("%1: the macro needs %2 bytes, a slot holds %3")
                                  .arg(file).arg(stream.size()).arg(macro::kSlotBytes));
    if (const Exit e = checkKeyboard(); e != kOk)
        return e;
    if (!hold())
        return lost(QStringLiteral("waiting for the keyboard"));
    macro::downloadStream(&link_, uchar(slot), stream);
    if (!settle())
        return lost(QStringLiteral("downloading the macro"));
    std::array<uchar, 128> back{};
    if (!readMacro(slot, back))
        return lost(QStringLiteral("reading the macro back"));
    if (back != buffer)
        return fail(kNotAnswering, QStringLiteral("the keyboard did not take the macro"));
    const Exit e = recordMacro(slot, lines, file);
    if (e == kOk)
        report(QStringLiteral("macro: slot %1 written (%2 action%3)")
                   .arg(slotNumber)
                   .arg(lines.size())
                   .arg(lines.size() == 1 ? "" : "s"));
    return e;
}

Exit Runner::recordMacro(int slot, const QStringList &lines, const QString &file)
{
    doneWithKeyboard();
    // As the window keeps it: the library's macro bound to the slot holds what the slot
    // plays (one is made for the slot when none is bound to it).
    MacroLibrary library(paths::macroDir());
    QString name;
    for (const QString &fileName : library.fileNames()) {
        const QString candidate = fileName.chopped(4);
        const QVariantList config = library.loadConfig(candidate);
        if (!config.isEmpty() && config.at(0).toInt() == slot) {
            name = candidate;
            break;
        }
    }
    const QString why = QStringLiteral("the keyboard took the macro, but it cannot be recorded in %1")
                            .arg(paths::macroDir());
    if (name.isEmpty()) {
        name = library.create();
        if (name.isEmpty())
            return fail(kCannotWrite, why);
    }
    int repeat = 1;
    {
        const QSettings s(file, QSettings::IniFormat);
        bool ok = false;
        const int r = ini::toText(s.value(QStringLiteral("config/repeat"))).toInt(&ok);
        if (ok && r >= 1 && r <= 3)
            repeat = r;
    }
    // One replacement: a macro file never holds the new actions with the old play mode.
    if (!library.saveMacro(name, lines, {slot, repeat}, link_.currentDevice()))
        return fail(kCannotWrite, why);
    return kOk;
}

} // namespace

Exit run(const Request &request, Hid_Thread &link, const Limits &limits, const QString &keyCodeDefPath,
         QTextStream &out, QTextStream &err)
{
    Runner r(link, limits, request, out, err);
    if (request.error != kOk)
        return r.fail(request.error, request.message);
    switch (request.command) {
    case Command::Help:
        out << (request.helpTopic.isEmpty() ? helpText() : commandHelpText(request.helpTopic, limits.macroSlots));
        return kOk;
    case Command::Version:
        out << "r5ctl " << R5_VERSION << Qt::endl;
        return kOk;
    case Command::List:
        return r.list();
    case Command::Apply:
        return r.apply(request.file);
    case Command::Macro:
        return r.macro(request.file, request.slot, keyCodeDefPath);
    default:
        break;
    }
    if (const Exit e = r.checkKeyboard(); e != kOk)
        return e;
    // The whole command, setting and read-back, without another program's transfers in
    // between (a profile switch of the window would otherwise land between them).
    if (!r.hold())
        return r.lost(QStringLiteral("waiting for the keyboard"));
    switch (request.command) {
    case Command::Info:
        return r.info();
    case Command::ShowProfile:
        return r.showProfile();
    case Command::SetProfile:
        return r.setProfile(request.profile);
    case Command::Lighting:
        return r.lighting(request.lighting);
    case Command::Export:
        return r.exportTo(request.file);
    default:
        return kFailed;
    }
}

} // namespace cli
