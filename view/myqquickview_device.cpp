// The device settings the scene reads and changes. Setters record what they send in the
// current profile first, so the profile holds the request even when the keyboard does not
// take it; several getters answer from the profile without asking the keyboard.
#include "view/myqquickview.h"

#include "device/hid_thread.h"
#include "ipc/keyboard_notice.h"
#include "store/device_values.h"
#include "store/ini_values.h"
#include "store/profile_content.h"

#include <QDebug>
#include <QSettings>

#include <array>
#include <memory>
#include <mutex>

namespace {

uchar lowByte(qint64 value)
{
    return static_cast<uchar>(value & 0xFF);
}

QVariantList intList(const uchar *bytes, int count)
{
    QVariantList out;
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out.append(int(bytes[i]));
    return out;
}

// "01.02" for version 0x0102; empty for 0 (no answer).
QString firmwareText(ushort version)
{
    if (version == 0)
        return {};
    auto hex2 = [](int byte) { return QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0')); };
    return hex2(version >> 8) + QLatin1Char('.') + hex2(version & 0xFF);
}

// Whether a stored list holds exactly these numbers (an INI list reads back as text).
bool holdsNumbers(const QVariant &stored, const QVariantList &numbers)
{
    const QVariantList list = ini::toList(stored);
    if (list.size() != numbers.size())
        return false;
    for (int i = 0; i < list.size(); ++i) {
        bool ok = false;
        if (list.at(i).toInt(&ok) != numbers.at(i).toInt() || !ok)
            return false;
    }
    return true;
}

// Element i as given, or 0 where the list is too short.
QVariant elementOrZero(const QVariantList &list, int i)
{
    return i < list.size() ? list.at(i) : QVariant(0);
}

// A value read on the link's thread and taken on the GUI thread.
template <typename T>
struct Answer {
    std::mutex m;
    T value{};
    bool ok = false;
    void set(T v, bool answered)
    {
        std::lock_guard<std::mutex> lock(m);
        value = std::move(v);
        ok = answered;
    }
    std::pair<T, bool> get()
    {
        std::lock_guard<std::mutex> lock(m);
        return {value, ok};
    }
};

} // namespace

void myQQuickView::onLink(std::function<void(Hid_Thread *)> work, std::function<void()> done)
{
    if (!hidLink)
        return;
    Hid_Thread *link = hidLink;
    link->runDetached([link, work = std::move(work)] { work(link); }, this, std::move(done));
}

void myQQuickView::syncFW()
{
    syncFWInBackground(nullptr);
}

void myQQuickView::syncFWInBackground(std::function<void()> done)
{
    kbLayoutType = 0;
    buildKeyNameMap();
    if (!hidLink) {
        if (done)
            done();
        return;
    }
    struct Reading {
        std::mutex m;
        uchar profile = 0;
        bool answered = false;
        ushort version = 0;
        int layoutMode = -1;
        int keyboardMode = -1;
    };
    auto reading = std::make_shared<Reading>();
    const uchar before = currentProfile;
    reading->profile = before;
    Hid_Thread *link = hidLink;
    link->runDetached(
        [link, reading] {
            ushort version = 0;
            uchar mode = 0;
            const bool firmwareRead = link->readFirmware(version, mode);
            uchar o1 = 0, o2 = 0, o3 = 0;
            const bool optionRead = link->readKeyboardOption(o1, o2, o3);
            {
                std::lock_guard<std::mutex> lock(reading->m);
                reading->version = firmwareRead ? version : 0;
                reading->layoutMode = firmwareRead ? mode : -1;
                reading->keyboardMode = optionRead ? o1 : -1;
            }
            uchar profile = 0;
            {
                std::lock_guard<std::mutex> lock(reading->m);
                profile = reading->profile;
            }
            const bool answered = link->readCurrentProfile(profile);
            std::lock_guard<std::mutex> lock(reading->m);
            reading->profile = profile;
            reading->answered = answered;
        },
        this,
        [this, reading, before, done] {
            uchar profile = 0;
            bool answered = false;
            ushort version = 0;
            int layoutMode = -1, keyboardMode = -1;
            {
                std::lock_guard<std::mutex> lock(reading->m);
                profile = reading->profile;
                answered = reading->answered;
                version = reading->version;
                layoutMode = reading->layoutMode;
                keyboardMode = reading->keyboardMode;
            }
            const QString firmware = firmwareText(version);
            setKeyboardDetails(firmware, layoutMode, keyboardMode);
            // For the debug output: the keyboard's reads after a (re)discovery are done.
            qDebug().noquote() << (firmware.isEmpty() ? QStringLiteral("keyboard read: no answer")
                                                      : QStringLiteral("keyboard read: firmware %1").arg(firmware));
            // A profile the scene chose meanwhile wins over the keyboard's older answer; a
            // read that failed tells nothing. Otherwise the bar, the pages and the other
            // programs follow the keyboard, and the scene says so when that moves the bar
            // (after a replug the keyboard may be on another profile than the bar showed).
            if (answered && profile < profiles.size())
                keyboardProfile = profile;
            if (answered && currentProfile == before && adoptProfile(profile, profile != before))
                notifyScene("keyboardProfileFound", {int(profile), int(before)});
            if (done)
                done();
        });
}

void myQQuickView::syncLed()
{
    if (!hidLink)
        return;
    // A profile loaded from a file: the keyboard takes the file's settings, lighting
    // included, rather than the profile taking the keyboard's older lighting.
    if (sendAtNextSync.remove(currentProfile)) {
        if (QSettings *current = currentProfileSettings()) {
            current->sync();
            store::ProfileContent content;
            QString message;
            if (store::readProfileContent(current->fileName(), &content, &message)) {
                sendProfileContent(content);
                return;
            }
            qWarning().noquote() << "Loaded profile not sent:" << message;
        }
    }
    struct Lighting {
        std::array<uchar, 7> led{};
        store::SevenColorBlock colors{};
        bool ledRead = false;
        bool colorsRead = false;
    };
    auto answer = std::make_shared<Answer<Lighting>>();
    const quint64 generation = ++lightingGeneration;
    const int profile = currentProfile;
    onLink(
        [answer](Hid_Thread *link) {
            Lighting l;
            l.ledRead = link->hid_88H_GetLEDType(l.led[0], l.led[1], l.led[2], l.led[3], l.led[4], l.led[5], l.led[6]);
            l.colorsRead = link->hid_B0H_GetSevenColor(l.colors.data());
            answer->set(l, true);
        },
        [this, answer, generation, profile] {
            // A later sync, a lighting write or another profile since: this answer is old.
            if (generation != lightingGeneration || profile != currentProfile)
                return;
            const Lighting l = answer->get().first;
            if (l.ledRead || l.colorsRead)
                storeLighting(l.ledRead ? intList(l.led.data(), 7) : QVariantList(),
                              l.colorsRead ? store::paletteFromBlock(l.colors) : QVariantList());
        });
}

void myQQuickView::sendProfileContent(const store::ProfileContent &content)
{
    // In the order an apply of the pages sends them.
    if (content.keyMatrix)
        sendKeyMatrix(store::keyMatrixFromList(*content.keyMatrix));
    if (content.ledType)
        sendLedType(*content.ledType);
    if (content.palette)
        sendPalette(store::sevenColorBlock(*content.palette));
    for (int n = 0; n < store::kPictures; ++n)
        if (content.pictures[n])
            sendPicture(uchar(n), store::picturePlanes(*content.pictures[n]));
}

void myQQuickView::storeLighting(const QVariantList &ledValues, const QVariantList &palette)
{
    // A profile that already holds the keyboard's lighting, as at most starts, is left as it
    // is: a file replaced unchanged would have the other programs read it again.
    QSettings *current = currentProfileSettings();
    if (current)
        current->sync();
    const bool ledNew = !ledValues.isEmpty()
        && !(current && holdsNumbers(current->value(store::profile_keys::ledType()), ledValues));
    const bool paletteNew =
        !palette.isEmpty() && !(current && holdsNumbers(current->value(store::profile_keys::palette()), palette));
    // One replacement of the profile file for both blocks.
    if (ledNew || paletteNew) {
        editCurrentProfile([&](QSettings &profile) {
            if (ledNew)
                profile.setValue(store::profile_keys::ledType(), ledValues);
            if (paletteNew)
                profile.setValue(store::profile_keys::palette(), palette);
        });
    }
    if (!ledValues.isEmpty())
        rememberCurrent(store::profile_keys::ledType(), ledValues);
    if (!palette.isEmpty())
        rememberCurrent(store::profile_keys::palette(), palette);
    // The pages read the profile before the keyboard answered: they show what it holds.
    if (ledNew || paletteNew)
        zzzBrindo();
}

QVariantList myQQuickView::getKeydefine(QVariant matrixId)
{
    const QString key = QStringLiteral("keydefine%1/%2").arg(kbLayoutType).arg(matrixId.toString());
    return ini::toList(readCurrentProfile(key));
}

void myQQuickView::ui_01H_SetReportRate(uchar rate)
{
    // Only the sibling model (device index 1) has a report rate; it is recorded, not sent.
    if (hidLink && hidLink->currentDevice() == 1)
        writeCurrentProfile(QStringLiteral("sensor/reportRate_R6"), int(rate));
}

void myQQuickView::ui_02H_SetKeyboardMode(uchar mode)
{
    if (!hidLink)
        return;
    // Only the first option byte changes; the other two go back as the keyboard gave them.
    // Without an answer nothing is sent, rather than bytes the keyboard never reported.
    // Then the mode is read again: the scene shows what the keyboard took.
    auto answer = std::make_shared<Answer<int>>();
    onLink(
        [answer, mode](Hid_Thread *link) {
            uchar b1 = 0, b2 = 0, b3 = 0;
            if (!link->readKeyboardOption(b1, b2, b3)) {
                answer->set(-1, false);
                return;
            }
            link->hid_02H_SetKeyboardoption(mode, b2, b3);
            const bool answered = link->readKeyboardOption(b1, b2, b3);
            answer->set(answered ? int(b1) : -1, answered);
        },
        [this, answer, mode] {
            const auto [now, answered] = answer->get();
            if (answered)
                takeKeyboardMode(now);
            notifyScene("keyboardModeSet", {int(mode), now});
        });
}

void myQQuickView::refreshKeyboardMode()
{
    auto answer = std::make_shared<Answer<int>>();
    onLink(
        [answer](Hid_Thread *link) {
            uchar b1 = 0, b2 = 0, b3 = 0;
            const bool answered = link->readKeyboardOption(b1, b2, b3);
            answer->set(answered ? int(b1) : -1, answered);
        },
        [this, answer] {
            const auto [now, answered] = answer->get();
            if (answered)
                takeKeyboardMode(now);
        });
}

void myQQuickView::takeKeyboardMode(int mode)
{
    if (status_.keyboardMode == mode)
        return;
    status_.keyboardMode = mode;
    publishStatus("mode read");
}

void myQQuickView::ui_04H_SetButtonSensitivity(uchar sens1)
{
    onLink([sens1](Hid_Thread *link) { link->hid_04H_SetButtonSensitivity(sens1); });
}

void myQQuickView::ui_08H_SetLEDType(uchar type, uchar brightness, uchar speed, uchar direction, uchar color,
                                     uchar bl0, uchar bl1)
{
    std::array<uchar, 7> led{type, brightness, speed, direction, color, bl0, bl1};
    // Unchanged here but changed by another program since: the keyboard gets the file's.
    const QVariantList stored = ini::toList(mergeCurrentProfile(store::profile_keys::ledType(), intList(led.data(), 7)));
    if (stored.size() == 7)
        for (int i = 0; i < 7; ++i)
            led[size_t(i)] = lowByte(ini::toInt(stored.at(i)));
    sendLedType(led);
}

void myQQuickView::sendLedType(const std::array<uchar, 7> &led)
{
    ++lightingGeneration;
    onLink([led](Hid_Thread *link) { link->hid_08H_SetLEDType(led[0], led[1], led[2], led[3], led[4], led[5], led[6]); });
}

void myQQuickView::ui_0C0DH_SetKeyMatrix(QVariantList src256)
{
    // Keys the user did not change here but another program did keep that program's
    // assignment, in the file and on the keyboard.
    QVariantList merged = src256;
    while (merged.size() < 256)
        merged.append(0);
    if (const QString file = profileFile(currentProfile); !file.isEmpty()) {
        editCurrentProfile([&](QSettings &profile) {
            for (int m = 0; m < 128; ++m) {
                const QVariantList mine{elementOrZero(src256, 2 * m), elementOrZero(src256, 2 * m + 1)};
                const QVariantList kept = ini::toList(
                    seen.merge(profile, file, store::profile_keys::keyDefine(kbLayoutType, m), mine));
                if (kept.size() == 2) {
                    merged[2 * m] = kept.at(0);
                    merged[2 * m + 1] = kept.at(1);
                }
            }
        });
    }
    sendKeyMatrix(store::keyMatrixFromList(merged));
}

void myQQuickView::sendKeyMatrix(const store::KeyMatrix &matrix)
{
    if (hidLink) {
        onLink([matrix](Hid_Thread *link) {
            store::KeyMatrix sent = matrix; // the slots take writable buffers
            link->hid_0CH_SetKeyMatrix_1(sent.data());
            link->hid_0DH_SetKeyMatrix_2(sent.data() + 128);
        });
        verifyWrite(0x0C, 0x0C, QByteArray(reinterpret_cast<const char *>(matrix.data()), int(matrix.size())),
                    [](Hid_Thread *link, bool *ok) {
                        store::KeyMatrix back{};
                        *ok = link->readKeyMatrix(back.data());
                        return QByteArray(reinterpret_cast<const char *>(back.data()), int(back.size()));
                    });
    }
}

void myQQuickView::ui_12H_SetUserPicture(uchar index, uchar option, QVariantList src384)
{
    // The scene stores all five pictures on every apply: one another program changed
    // meanwhile, and the user here did not, stays as that program left it.
    const QVariantList stored = ini::toList(mergeCurrentProfile(store::profile_keys::userPicture(index), src384));
    // 255 only stores: the scene keeps all five pictures and sends the one in use.
    if (option == 255 || !hidLink)
        return;
    sendPicture(index, store::picturePlanes(stored.size() == 512 ? stored : src384));
}

void myQQuickView::sendPicture(uchar index, const store::PicturePlanes &planes)
{
    if (!hidLink)
        return;
    QByteArray sent;
    for (uchar plane = 0; plane < 4; ++plane)
        sent.append(reinterpret_cast<const char *>(planes[plane].data()), int(planes[plane].size()));
    onLink([index, planes](Hid_Thread *link) {
        store::PicturePlanes copy = planes;
        for (uchar plane = 0; plane < 4; ++plane)
            link->hid_12H_SetUserPicture(index, plane, copy[plane].data());
    });
    verifyWrite(0x1200 + index, 0x12, sent, [index](Hid_Thread *link, bool *ok) {
        QByteArray back;
        *ok = true;
        for (uchar plane = 0; plane < 4 && *ok; ++plane) {
            store::PicturePlane one{};
            *ok = link->readUserPicturePlane(index, plane, one.data());
            back.append(reinterpret_cast<const char *>(one.data()), int(one.size()));
        }
        return back;
    });
}

void myQQuickView::ui_13H_SetRecoveryData()
{
    onLink([](Hid_Thread *link) { link->hid_13H_SetRecoveryData(); });
}

void myQQuickView::ui_21H_SetCurrentProfile(int profile)
{
    currentProfile = lowByte(profile);
    const uchar id = currentProfile;
    // Its outcome comes back through keyboardWriteDone, in the order sent.
    if (hidLink)
        pendingSwitches.append(id);
    onLink([id](Hid_Thread *link) { link->hid_21H_SetCurrentProfile(id); });
    // The other programs (r5ctl, the switcher) follow.
    ipc::publishProfile(currentProfile);
    publishStatus("profile");
}

bool myQQuickView::switchProfile(int profile)
{
    if (!hidLink || profile < 0 || profile >= profiles.size()) {
        ui_21H_SetCurrentProfile(profile);
        return true;
    }
    // Until the keyboard answers, the pages, the status and the other programs stay on the
    // profile it is on: what is applied meanwhile goes there.
    const uchar id = lowByte(profile);
    awaitedSwitch = id;
    pendingSwitches.append(id);
    onLink([id](Hid_Thread *link) { link->hid_21H_SetCurrentProfile(id); });
    return false;
}

void myQQuickView::ui_30H_SetColor(QVariantList src21)
{
    const QVariantList stored = ini::toList(mergeCurrentProfile(store::profile_keys::palette(), src21));
    sendPalette(store::sevenColorBlock(stored.size() == 21 ? stored : src21));
}

void myQQuickView::sendPalette(const store::SevenColorBlock &block)
{
    if (hidLink) {
        ++lightingGeneration;
        onLink([block](Hid_Thread *link) {
            store::SevenColorBlock sent = block;
            link->hid_30H_SetSevenColor(sent.data());
        });
        // The keyboard keeps the 21 colour bytes; the rest of the block is padding.
        verifyWrite(0x30, 0x30, QByteArray(reinterpret_cast<const char *>(block.data()), 21),
                    [](Hid_Thread *link, bool *ok) {
                        store::SevenColorBlock back{};
                        *ok = link->hid_B0H_GetSevenColor(back.data());
                        return QByteArray(reinterpret_cast<const char *>(back.data()), 21);
                    });
    }
}

QString myQQuickView::ui_80H_GetFWVersion()
{
    // Read at every device check (syncFW); the scene gets what that found.
    return status_.firmware.isEmpty() ? QStringLiteral("unknown") : status_.firmware;
}

QVariant myQQuickView::ui_80H_GetHWMode()
{
    return int(kbLayoutType);
}

QVariant myQQuickView::ui_81H_GetReportRate()
{
    return 0;
}

QVariant myQQuickView::ui_82H_GetKeyboardMode()
{
    // What the keyboard said last (0 while unknown); the fresh answer follows as a status
    // change.
    refreshKeyboardMode();
    return std::max(status_.keyboardMode, 0);
}

QVariant myQQuickView::ui_84H_GetButtonSensitivity()
{
    auto answer = std::make_shared<Answer<int>>();
    onLink(
        [answer](Hid_Thread *link) {
            uchar sens = 0;
            link->hid_84H_GetButtonSensitivity(sens);
            answer->set(sens, true);
        },
        [this, answer] { knownSensitivity = answer->get().first; });
    return knownSensitivity;
}

QVariantList myQQuickView::ui_88H_GetLEDType()
{
    return ini::toList(readCurrentProfile(QStringLiteral("color/ledType")));
}

QVariantList myQQuickView::ui_8C8DH_GetKeyMatrix()
{
    auto answer = std::make_shared<Answer<store::KeyMatrix>>();
    onLink(
        [answer](Hid_Thread *link) {
            store::KeyMatrix matrix{};
            link->hid_8CH_GetKeyMatrix_1(matrix.data());
            link->hid_8DH_GetKeyMatrix_2(matrix.data() + 128);
            answer->set(matrix, true);
        },
        [this, answer] {
            const store::KeyMatrix matrix = answer->get().first;
            knownKeyMatrix = intList(matrix.data(), int(matrix.size()));
        });
    if (knownKeyMatrix.size() != 256)
        return intList(store::KeyMatrix{}.data(), 256);
    return knownKeyMatrix;
}

QVariantList myQQuickView::ui_92H_GetUserPicture(uchar index)
{
    QVariantList picture = ini::toList(readCurrentProfile(QStringLiteral("userPicture/%1").arg(index)));
    if (picture.size() != 512) {
        picture.clear();
        picture.reserve(512);
        for (int i = 0; i < 512; ++i)
            picture.append(0);
    }
    return picture;
}

QVariant myQQuickView::ui_A1H_GetCurrentProfile()
{
    return int(currentProfile);
}

QVariantList myQQuickView::ui_B0H_GetColor()
{
    return ini::toList(readCurrentProfile(QStringLiteral("color/color")));
}
