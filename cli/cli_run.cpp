#include "cli/cli_run.h"

#include "cli/profile_file.h"
#include "device/hid_thread.h"
#include "macro/macro_download.h"
#include "macro/macro_encoder.h"
#include "macro/macro_library.h"
#include "store/device_values.h"
#include "store/key_codes.h"

#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

namespace cli {

namespace {

// Longest wait for queued writes to reach the keyboard before reading them back.
constexpr int kSettleMs = 10000;

class Runner {
public:
    Runner(Hid_Thread &link, const Limits &limits, QTextStream &out, QTextStream &err)
        : link_(link), limits_(limits), out_(out), err_(err)
    {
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

    // After a failed exchange: gone (the open failed and emptied the path) or silent.
    Exit lost(const QString &what)
    {
        if (!present())
            return fail(kNoKeyboard, QStringLiteral("the keyboard went away while %1").arg(what));
        return fail(kNotAnswering, QStringLiteral("the keyboard is busy or not answering (%1)").arg(what));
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
    Exit lighting(const std::array<int, 7> &values);
    Exit apply(const QString &file);
    Exit exportTo(const QString &file);
    Exit macro(const QString &file, int slot, const QString &keyCodeDefPath);

private:
    Exit sendProfile(const ProfileContent &content);

    Hid_Thread &link_;
    Limits limits_;
    QTextStream &out_;
    QTextStream &err_;
};

Exit Runner::list()
{
    int found = 0;
    for (const DeviceLink &l : link_.deviceList()) {
        if (l.commandPath.isEmpty() || l.eventPath.isEmpty())
            continue;
        ++found;
        out_ << l.index << '\t' << (l.productName.isEmpty() ? QStringLiteral("R5") : l.productName) << '\t'
             << l.commandPath << '\t' << l.eventPath << Qt::endl;
    }
    if (found == 0)
        return fail(kNoKeyboard, QStringLiteral("no keyboard found"));
    return kOk;
}

Exit Runner::info()
{
    ushort version = 0;
    uchar layout = 0;
    link_.hid_80H_GetFWVersion(version, layout);
    uchar b1 = 0, b2 = 0, b3 = 0;
    if (version == 0 || !link_.readKeyboardOption(b1, b2, b3))
        return lost(QStringLiteral("reading the firmware version"));
    auto hex2 = [](int byte) { return QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0')); };
    out_ << "firmware\t" << hex2(version >> 8) << '.' << hex2(version & 0xFF) << Qt::endl;
    out_ << "layout mode\t" << int(layout) << Qt::endl;
    out_ << "keyboard mode\t" << (b1 ? "gaming" : "standard") << Qt::endl;
    return kOk;
}

Exit Runner::showProfile()
{
    std::array<uchar, 7> led{};
    uchar profile = 0;
    // The profile read reports no outcome; an answered read on each side of it does.
    if (!readLed(led))
        return lost(QStringLiteral("reading the current profile"));
    link_.hid_A1H_GetCurrentProfile(profile);
    if (!readLed(led))
        return lost(QStringLiteral("reading the current profile"));
    out_ << int(profile) + 1 << Qt::endl;
    return kOk;
}

Exit Runner::setProfile(int profile)
{
    if (profile < 1 || profile > limits_.profiles)
        return fail(kOutOfRange, QStringLiteral("the profile must be from 1 to %1").arg(limits_.profiles));
    link_.hid_21H_SetCurrentProfile(uchar(profile - 1));
    if (!settle())
        return lost(QStringLiteral("switching the profile"));
    std::array<uchar, 7> led{};
    uchar now = 0;
    link_.hid_A1H_GetCurrentProfile(now);
    if (!readLed(led))
        return lost(QStringLiteral("switching the profile"));
    if (now != profile - 1)
        return fail(kNotAnswering, QStringLiteral("the keyboard did not switch to profile %1").arg(profile));
    return kOk;
}

Exit Runner::lighting(const std::array<int, 7> &values)
{
    ProfileContent content;
    std::array<uchar, 7> led{};
    for (int i = 0; i < 7; ++i)
        led[i] = uchar(values[i]);
    content.ledType = led;
    return sendProfile(content);
}

Exit Runner::sendProfile(const ProfileContent &c)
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
    ProfileContent content;
    QString message;
    const Exit e = readProfileFile(file, &content, &message);
    if (e != kOk)
        return fail(e, message);
    if (!present())
        return fail(kNoKeyboard, QStringLiteral("no keyboard found"));
    return sendProfile(content);
}

Exit Runner::exportTo(const QString &file)
{
    ProfileContent c;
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
    const Exit e = writeProfileFile(file, c, &message);
    if (e != kOk)
        return fail(e, message);
    return kOk;
}

Exit Runner::macro(const QString &file, int slot, const QString &keyCodeDefPath)
{
    if (slot >= limits_.macroSlots)
        return fail(kOutOfRange, QStringLiteral("the macro slot must be from 0 to %1").arg(limits_.macroSlots - 1));
    const QFileInfo info(file);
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
    macro::SlotBuffer buffer{};
    if (!macro::toSlotBuffer(stream, buffer))
        return fail(kBadFile, QStringLiteral("%1: the macro needs %2 bytes, a slot holds %3")
                                  .arg(file).arg(stream.size()).arg(macro::kSlotBytes));
    if (!present())
        return fail(kNoKeyboard, QStringLiteral("no keyboard found"));
    macro::downloadStream(&link_, uchar(slot), stream);
    if (!settle())
        return lost(QStringLiteral("downloading the macro"));
    std::array<uchar, 128> back{};
    if (!readMacro(slot, back))
        return lost(QStringLiteral("reading the macro back"));
    if (back != buffer)
        return fail(kNotAnswering, QStringLiteral("the keyboard did not take the macro"));
    return kOk;
}

} // namespace

Exit run(const Request &request, Hid_Thread &link, const Limits &limits, const QString &keyCodeDefPath,
         QTextStream &out, QTextStream &err)
{
    Runner r(link, limits, out, err);
    if (request.error != kOk)
        return r.fail(request.error, request.message);
    switch (request.command) {
    case Command::Help:
        out << helpText();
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
    if (!r.present())
        return r.fail(kNoKeyboard, QStringLiteral("no keyboard found"));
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
