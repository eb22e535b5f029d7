// The installation data shipped under modules/: the files read back through the program's
// own readers and checked against each other.
#include "store/ap_config.h"
#include "store/hw_def.h"
#include "store/ini_values.h"
#include "store/key_codes.h"
#include "store/help_page.h"
#include "store/languages.h"
#include "store_test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QLineF>
#include <QRect>
#include <QSet>
#include <QSettings>
#include <QTest>

#include <algorithm>

using storetest::readFile;

namespace {

const QString kModules = QStringLiteral(R5_MODULES_DIR);

QString setting(const QString &name)
{
    return kModules + QStringLiteral("/setting/") + name;
}

struct Key {
    int x = 0, y = 0, type = 0;
    QString label;
    int matrix = 0;
    uint code = 0;
};

QList<Key> keysOf(const QVariantList &hw)
{
    QList<Key> keys;
    for (int k = 0; 7 + 6 * k < hw.size(); ++k) {
        const int b = 2 + 6 * k;
        keys.append({hw.at(b).toInt(), hw.at(b + 1).toInt(), hw.at(b + 2).toInt(), hw.at(b + 3).toString(),
                     hw.at(b + 4).toInt(), hw.at(b + 5).toUInt()});
    }
    return keys;
}

// Key picture sizes by type, as the skins draw them.
QSize pictureSize(const QString &skin, int type)
{
    QFile f(kModules + QStringLiteral("/img/%1/model_kb/k%2-0.png").arg(skin).arg(type));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = f.read(24);
    if (head.size() < 24 || !head.startsWith("\x89PNG\r\n\x1a\n"))
        return {};
    auto be32 = [&head](int at) {
        return (uchar(head[at]) << 24) | (uchar(head[at + 1]) << 16) | (uchar(head[at + 2]) << 8) | uchar(head[at + 3]);
    };
    return QSize(int(be32(16)), int(be32(20)));
}

// The matrix slots that the lighting preview's spotlight effect walks and circles.
const QList<int> kSpotlightScriptA{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 27, 43, 59, 74, 73, 57, 41};
const QList<int> kSpotlightScriptB{115, 109, 100, 79, 95, 94, 91, 90, 89, 88, 72, 56, 40, 25, 26, 42, 58};
const QList<int> kSpotlightCentre{57, 41, 42, 58};
constexpr int kFnMatrix = 89; // the key the key definition page does not let the user change

const QStringList kLanguageCodes{"031000", "025044", "025208"};

} // namespace

class TestInstallationData : public QObject {
    Q_OBJECT

private slots:
    void hardwareLimits();
    void keyEntriesHaveSixElements();
    void layoutIsConsistent();
    void keysFitThePages();
    void spotlightKeysExist();
    void defaultCodesHaveNames();
    void keyCodeTable();
    void languages();
    void languageFiles_data();
    void languageFiles();
    void applicationSettings_data();
    void applicationSettings();
    void helpPageExists();
    void helpPages_data();
    void helpPages();
    void defaultProfile();
    void profilesStartAsDefaultProfile();
    void skins();
    void sounds_data();
    void sounds();
};

void TestInstallationData::hardwareLimits()
{
    const HwLimits limits = readHwLimits(setting("HWDef.bin"));
    QCOMPARE(int(limits.kbLayoutType), 0);
    QCOMPARE(int(limits.maxProfile), 10);
    // Every bound macro slot must be one that a save downloads (slots 0 to 16).
    QVERIFY(limits.maxMacro >= 1 && limits.maxMacro <= 17);
}

void TestInstallationData::keyEntriesHaveSixElements()
{
    QSettings hw(setting("HWDef.bin"), QSettings::IniFormat);
    hw.beginGroup("0");
    const int n = hw.value("total_HW").toInt();
    QVERIFY(n >= 100);
    for (int i = 1; i <= n; ++i) {
        const QVariant entry = hw.value(QString::number(i));
        QVERIFY2(entry.isValid(), qPrintable(QStringLiteral("entry %1 missing").arg(i)));
        QCOMPARE(ini::toList(entry).size(), 6);
    }
    QVERIFY(!hw.contains(QString::number(n + 1)));
}

void TestInstallationData::layoutIsConsistent()
{
    const QVariantList hw = store::loadHWDef(setting("HWDef.bin"), 0);
    QVERIFY(hw.size() >= 2);
    const int n = hw.at(0).toInt();
    const int m = hw.at(1).toInt();
    QCOMPARE(m, 128);
    QCOMPARE(hw.size(), 2 + 6 * n);
    QVERIFY2(n >= 104 && n <= 110, "a full-size keyboard with its Fn key");
    QSet<int> matrices;
    QSet<QString> labels;
    for (const Key &k : keysOf(hw)) {
        QVERIFY2(k.matrix >= 0 && k.matrix < m, qPrintable(k.label));
        QVERIFY2(!matrices.contains(k.matrix), qPrintable(QStringLiteral("slot %1 used twice").arg(k.matrix)));
        matrices.insert(k.matrix);
        QVERIFY(!k.label.isEmpty());
        QVERIFY(k.code <= 0xFF); // the keyboard's own keys: standard keys only
    }
}

void TestInstallationData::keysFitThePages()
{
    // The colour and key pages draw the keyboard in a 738 x 250 area of their 759 x 442 page.
    const QList<Key> keys = keysOf(store::loadHWDef(setting("HWDef.bin"), 0));
    QList<QRect> rects;
    for (const Key &k : keys) {
        for (const QString &skin : {QStringLiteral("skin1"), QStringLiteral("skin2")}) {
            const QSize size = pictureSize(skin, k.type);
            QVERIFY2(size.isValid() && !size.isEmpty(), qPrintable(QStringLiteral("%1: no picture k%2").arg(k.label).arg(k.type)));
            QVERIFY(QFileInfo::exists(kModules + QStringLiteral("/img/%1/model_kb/k%2-1.png").arg(skin).arg(k.type)));
        }
        const QRect rect(QPoint(k.x, k.y), pictureSize("skin1", k.type));
        QVERIFY2(QRect(0, 0, 738, 250).contains(rect), qPrintable(k.label));
        for (const QRect &other : rects)
            QVERIFY2(!other.intersects(rect), qPrintable(k.label + QStringLiteral(" overlaps a key")));
        rects.append(rect);
    }
}

void TestInstallationData::spotlightKeysExist()
{
    const QList<Key> keys = keysOf(store::loadHWDef(setting("HWDef.bin"), 0));
    QMap<int, Key> bySlot;
    for (const Key &k : keys)
        bySlot.insert(k.matrix, k);
    for (int id : kSpotlightScriptA + kSpotlightScriptB + kSpotlightCentre)
        QVERIFY2(bySlot.contains(id), qPrintable(QStringLiteral("slot %1 has no key").arg(id)));

    // The spotlight's circle starts from the middle of the board.
    QRect board;
    for (const Key &k : keys)
        board |= QRect(QPoint(k.x, k.y), pictureSize("skin1", k.type));
    QPointF centre;
    for (int id : kSpotlightCentre) {
        const Key &k = bySlot[id];
        centre += QRectF(QPoint(k.x, k.y), pictureSize("skin1", k.type)).center() / kSpotlightCentre.size();
    }
    QVERIFY(std::abs(centre.x() - board.center().x()) < board.width() / 6.0);
    QVERIFY(std::abs(centre.y() - board.center().y()) < board.height() / 6.0);

    // Each script moves from one key to a neighbour.
    for (const QList<int> &script : {kSpotlightScriptA, kSpotlightScriptB}) {
        for (int i = 1; i < script.size(); ++i) {
            const Key &a = bySlot[script[i - 1]];
            const Key &b = bySlot[script[i]];
            const QLineF step(QPointF(a.x, a.y), QPointF(b.x, b.y));
            QVERIFY2(step.length() < 100, qPrintable(QStringLiteral("%1 -> %2").arg(a.label, b.label)));
        }
    }
    QCOMPARE(bySlot[kFnMatrix].label, QStringLiteral("Fn"));
}

void TestInstallationData::defaultCodesHaveNames()
{
    const QVariantList names = store::loadUsbStr(setting("KeyCodeDef.bin"));
    const QVariantList codes = store::loadUsbCode(setting("KeyCodeDef.bin"));
    QSet<uint> named;
    for (int i = 0; i < qMin(names.size(), codes.size()); ++i)
        named.insert(uint(ini::toUInt(codes.at(i))));
    QSet<uint> defaults;
    for (const Key &k : keysOf(store::loadHWDef(setting("HWDef.bin"), 0))) {
        if (k.matrix == kFnMatrix) {
            QCOMPARE(k.code, 0u); // Fn sends no USB code of its own
            continue;
        }
        QVERIFY2(named.contains(k.code), qPrintable(QStringLiteral("%1: code %2 has no name").arg(k.label).arg(k.code)));
        QVERIFY2(!defaults.contains(k.code), qPrintable(QStringLiteral("%1: code used twice").arg(k.label)));
        defaults.insert(k.code);
    }
}

void TestInstallationData::keyCodeTable()
{
    const QVariantList names = store::loadUsbStr(setting("KeyCodeDef.bin"));
    const QVariantList codes = store::loadUsbCode(setting("KeyCodeDef.bin"));
    QCOMPARE(names.size(), codes.size());
    QSet<QString> seenNames;
    QSet<quint64> seenCodes;
    for (int i = 0; i < names.size(); ++i) {
        const QString name = names.at(i).toString();
        const quint64 code = ini::toUInt(codes.at(i));
        QVERIFY2(!name.isEmpty() && name.trimmed() == name, qPrintable(name));
        QVERIFY2(!seenNames.contains(name), qPrintable(name));
        QVERIFY2(code > 0 && code <= 0xFF, qPrintable(name));
        QVERIFY2(!seenCodes.contains(code), qPrintable(name));
        seenNames.insert(name);
        seenCodes.insert(code);
    }
    const QMap<QString, uchar> map = readKeyNameMap(setting("KeyCodeDef.bin"));
    QCOMPARE(map.size(), names.size());
    QCOMPARE(int(keyCodeForName(map, "A")), 0x04);
    QCOMPARE(int(keyCodeForName(map, "Enter")), 0x28);
    QCOMPARE(int(keyCodeForName(map, ",")), 0x36);
    QCOMPARE(int(keyCodeForName(map, ";")), 0x33);
    QCOMPARE(int(keyCodeForName(map, "\\")), 0x31);
    QCOMPARE(int(keyCodeForName(map, "LShift")), 0xE1);
    // Recorded mouse buttons encode in macros under their names.
    for (uint code = 0xF0; code <= 0xF4; ++code)
        QVERIFY2(seenCodes.contains(code), qPrintable(QString::number(code, 16)));
}

void TestInstallationData::languages()
{
    const QVariantMap map = store::chkLanguages(kModules + "/i18n");
    QCOMPARE(map.keys(), (QStringList{"CHINESE (Simp)", "CHINESE (Trad)", "ENGLISH"}));
    QCOMPARE(map.value("ENGLISH").toString(), QStringLiteral("031000"));
    QCOMPARE(map.value("CHINESE (Simp)").toString(), QStringLiteral("025044"));
    QCOMPARE(map.value("CHINESE (Trad)").toString(), QStringLiteral("025208"));
    // The list names each language in its own script.
    QCOMPARE(store::languageOwnName(kModules + "/i18n", "031000"), QStringLiteral("English"));
    QCOMPARE(store::languageOwnName(kModules + "/i18n", "025044"), QStringLiteral("中文（简体）"));
    QCOMPARE(store::languageOwnName(kModules + "/i18n", "025208"), QStringLiteral("中文（繁體）"));
}

void TestInstallationData::languageFiles_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("font");
    QTest::addColumn<bool>("chinese");
    QTest::newRow("English") << "031000" << "DejaVu Sans" << false;
    QTest::newRow("Chinese simplified") << "025044" << "WenQuanYi Micro Hei" << true;
    QTest::newRow("Chinese traditional") << "025208" << "WenQuanYi Micro Hei" << true;
}

void TestInstallationData::languageFiles()
{
    QFETCH(QString, code);
    QFETCH(QString, font);
    QFETCH(bool, chinese);
    const store::LanguageStrings strings = store::loadLanguage(kModules + "/i18n", code);
    // The font, the 114 strings of the scene's pages, and those added later by feature
    // (indexes 115 and up, with gaps between the features' ranges).
    QVERIFY2(strings.table.size() > 200, qPrintable(QString::number(strings.table.size())));
    QCOMPARE(strings.table.at(0), font);
    for (int i = 1; i < strings.table.size(); ++i) {
        const QString &s = strings.table.at(i);
        if (i > 114 && s.isEmpty())
            continue; // a gap between ranges
        QVERIFY2(!s.isEmpty() && s.trimmed() == s, qPrintable(QStringLiteral("string %1").arg(i)));
        if (chinese) {
            const bool hasCjk = std::any_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
            QVERIFY2(hasCjk, qPrintable(QStringLiteral("string %1 not translated: %2").arg(i).arg(s)));
        }
    }
    QCOMPARE(strings.messages.size(), 4);
    for (const QString &m : strings.messages)
        QVERIFY(!m.isEmpty());
    QVERIFY2(!strings.messages.at(3).at(strings.messages.at(3).size() - 1).isLetterOrNumber(),
             "the picture message is a prefix that the path follows");
    // The warnings about a file not saved and not read, in the language too.
    for (const QString &m : {strings.saveFailedTitle, strings.saveFailedText, strings.readFailedTitle, strings.readFailedText}) {
        QVERIFY(!m.isEmpty());
        if (chinese)
            QVERIFY2(std::any_of(m.cbegin(), m.cend(), [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; }),
                     qPrintable(m));
    }
    if (!chinese) {
        QCOMPARE(strings.table.at(1), QStringLiteral("OPTIONS"));
        QCOMPARE(strings.table.at(59), QStringLiteral("PLAY / PAUSE"));
        QCOMPARE(strings.table.at(114), QStringLiteral("ALL SAVE"));
    }
}

void TestInstallationData::applicationSettings_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("factory copy") << "apConfigD.bin";
    QTest::newRow("settings") << "apConfig.bin";
}

void TestInstallationData::applicationSettings()
{
    QFETCH(QString, file);
    const QString path = setting(file);
    QSettings settings(path, QSettings::IniFormat);
    QCOMPARE(readWindowTitle(path), QStringLiteral("R5-UDOROVIV"));
    QCOMPARE(readProductNames(settings), QStringList{"R5-UDOROVIV"});
    const QVariantList list = store::loadApConfig(settings);
    QCOMPARE(list.size(), 32);
    QCOMPARE(ini::toInt(list.at(0)), 1);                                   // version
    QVERIFY(ini::toInt(list.at(1)) >= 1 && ini::toInt(list.at(1)) <= 2); // skin
    const QStringList languages = store::chkLanguages(kModules + "/i18n").keys();
    const qint64 language = ini::toInt(list.at(4));
    QVERIFY(language >= 0 && language < languages.size());
    QCOMPARE(languages.at(int(language)), QStringLiteral("ENGLISH"));
    QCOMPARE(list.at(5).toString(), QStringLiteral("false"));
    for (int i = 8; i <= 28; ++i)
        QVERIFY(ini::toInt(list.at(i)) >= 0 && ini::toInt(list.at(i)) <= 255);
    QVERIFY(ini::toInt(list.at(29)) >= 0 && ini::toInt(list.at(29)) <= 6);
    QVERIFY(ini::toInt(list.at(30)) >= 0 && ini::toInt(list.at(30)) <= 7);
    QCOMPARE(list.at(31).typeId(), QMetaType::QString);
    QCOMPARE(readFile(path), readFile(setting("apConfigD.bin")));
}

void TestInstallationData::helpPageExists()
{
    QSettings settings(setting("apConfigD.bin"), QSettings::IniFormat);
    const QString address = store::loadApConfig(settings).at(31).toString();
    const QUrl url = store::resolveWebAddress(address, QFileInfo(kModules).absolutePath());
    QVERIFY2(url.isLocalFile(), qPrintable(address));
    QVERIFY2(QFileInfo(url.toLocalFile()).isFile(), qPrintable(url.toString()));
    QVERIFY(readFile(url.toLocalFile()).contains("<title>"));
}

void TestInstallationData::helpPages_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("word"); // a word of the page's own language
    QTest::newRow("English") << "031000" << "index.html" << "en" << "profile";
    QTest::newRow("Chinese simplified") << "025044" << "index_025044.html" << "zh-Hans" << QStringLiteral("键盘");
    QTest::newRow("Chinese traditional") << "025208" << "index_025208.html" << "zh-Hant" << QStringLiteral("鍵盤");
}

// F1 opens the page of the scene's language; each tells what the installed program does,
// with the places it really uses.
void TestInstallationData::helpPages()
{
    QFETCH(QString, code);
    QFETCH(QString, file);
    QFETCH(QString, lang);
    QFETCH(QString, word);
    const QString path = store::helpPageFile(kModules + "/help", code);
    QCOMPARE(QFileInfo(path).fileName(), file);
    const QString page = QString::fromUtf8(readFile(path));
    QVERIFY(page.contains(QStringLiteral("<html lang=\"%1\">").arg(lang)));
    QVERIFY(page.contains(word));
    const QString body = store::helpPageBody(path);
    QVERIFY(!body.isEmpty() && !body.contains(QStringLiteral("<style")));
    const QStringList facts{
        "$XDG_DATA_HOME/r5config/modules/", "~/.local/share/r5config/modules/", "/usr/share/r5config/modules/",
        "/usr/lib/udev/rules.d/60-r5-keyboard.rules", "/etc/udev/rules.d/60-r5-keyboard.rules",
        "tools/install-udev-rule.sh", "~/.config/r5config/autoswitch.conf", "r5config-autoswitch.service",
        "r5ctl autoswitch", "Ctrl+1", "Ctrl+5", "Ctrl+S", "F1", "Shift+F10", "Tab", "r5ctl list", "r5ctl info",
        "r5ctl profile", "r5ctl lighting", "r5ctl export", "r5ctl apply", "r5ctl macro", "man r5ctl",
        "r5config --simulate", "r5ctl --simulate-shared", "r5config --simulate-shared", "r5sim ctl unplug"};
    for (const QString &fact : facts)
        QVERIFY2(body.contains(fact), qPrintable(fact));
    // Places the program no longer uses, or never did.
    const QStringList stale{"/usr/local", "70-r5.rules", "beside the program:", "example.org"};
    for (const QString &gone : stale)
        QVERIFY2(!page.contains(gone), qPrintable(gone));
}

void TestInstallationData::defaultProfile()
{
    QSettings pd(setting("pD.bin"), QSettings::IniFormat);
    const QVariantList colour = ini::toList(pd.value("color/color"));
    QCOMPARE(colour.size(), 21);
    for (const QVariant &c : colour)
        QVERIFY(ini::toInt(c) >= 0 && ini::toInt(c) <= 255);
    const QVariantList led = ini::toList(pd.value("color/ledType"));
    QCOMPARE(led.size(), 7);
    const qint64 type = ini::toInt(led.at(0));
    QVERIFY((type >= 0 && type <= 0x0B) || (type >= 0x33 && type <= 0x37));
    QVERIFY(ini::toInt(led.at(1)) <= 63);
    QVERIFY(ini::toInt(led.at(2)) <= 7);
    QVERIFY(ini::toInt(led.at(3)) <= 1);
    QVERIFY(ini::toInt(led.at(4)) <= 7);
    // The key assignments of the default profile are the keyboard's own.
    QMap<int, uint> defaults;
    for (const Key &k : keysOf(store::loadHWDef(setting("HWDef.bin"), 0)))
        defaults.insert(k.matrix, k.code);
    for (int m = 0; m < 128; ++m) {
        const QVariantList pair = ini::toList(pd.value(QStringLiteral("keydefine0/%1").arg(m)));
        QCOMPARE(pair.size(), 2);
        const uint code = uint(ini::toInt(pair.at(0)) | (ini::toInt(pair.at(1)) << 8));
        QCOMPARE(code, defaults.value(m, 0));
    }
}

void TestInstallationData::profilesStartAsDefaultProfile()
{
    const QByteArray pd = readFile(setting("pD.bin"));
    for (int n = 1; n <= 10; ++n) {
        const QString path = setting(QStringLiteral("p%1.bin").arg(n));
        if (QFileInfo::exists(path))
            QCOMPARE(readFile(path), pd);
    }
    QVERIFY(!QFileInfo::exists(setting("p11.bin")));
}

void TestInstallationData::skins()
{
    QVERIFY(store::isSkinShow(kModules + "/img"));
    for (const QString &skin : {QStringLiteral("skin1"), QStringLiteral("skin2")}) {
        for (const QString &name : {QStringLiteral("background.png"), QStringLiteral("background_main.png")}) {
            const QByteArray png = readFile(kModules + "/img/" + skin + "/" + name);
            QVERIFY2(png.startsWith("\x89PNG\r\n\x1a\n"), qPrintable(skin + "/" + name));
            QVERIFY(png.size() < 200 * 1024);
        }
    }
}

void TestInstallationData::sounds_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("background") << "00.mp3";
    for (const char *f : {"01.wav", "02.wav", "03.wav", "04.wav"})
        QTest::newRow(f) << QString::fromLatin1(f);
}

void TestInstallationData::sounds()
{
    QFETCH(QString, file);
    const QByteArray data = readFile(kModules + "/media/" + file);
    QVERIFY(!data.isEmpty());
    QVERIFY(data.size() < 100 * 1024);
    if (file.endsWith(".wav")) {
        QVERIFY(data.startsWith("RIFF") && data.mid(8, 4) == "WAVE");
    } else {
        // An ID3 tag or an MPEG audio frame header.
        QVERIFY(data.startsWith("ID3") || (uchar(data[0]) == 0xFF && (uchar(data[1]) & 0xE0) == 0xE0));
    }
}

QTEST_GUILESS_MAIN(TestInstallationData)
#include "tst_installation_data.moc"
