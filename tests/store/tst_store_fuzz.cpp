// Random and damaged INI input for every reader of the stored data: no crash, no read past
// a list (the sanitizer builds check that), and results that keep their promised shape.
// Bounded and seeded, so every run checks the same inputs.
#include "store/ap_config.h"
#include "store/hw_def.h"
#include "store/key_codes.h"
#include "store/languages.h"
#include "store_test_support.h"

#include <QRandomGenerator>
#include <QSettings>
#include <QTest>

using storetest::writeFile;

namespace {

constexpr int kRounds = 4000;

class InputMaker {
public:
    explicit InputMaker(quint32 seed) : rng(seed) {}

    QByteArray next()
    {
        return pick(4) == 0 ? noise() : structured();
    }

    QString fileName()
    {
        static const char chars[] = "0123456789abcXYZ_-. ,;[]";
        QString s;
        for (int i = 0, n = pick(9); i < n; ++i)
            s += QLatin1Char(chars[pick(sizeof chars - 1)]);
        return QStringLiteral("lang_") + s + QStringLiteral(".ini");
    }

    int pick(int n) { return int(rng.bounded(quint32(n))); }

private:
    QByteArray noise()
    {
        static const char chars[] = "[]=,;\"\\\n \t0123456789-+x@()aZ%/";
        QByteArray out;
        for (int i = 0, n = pick(600); i < n; ++i) {
            switch (pick(10)) {
            case 0: out += char(pick(256)); break;          // any byte, invalid UTF-8 too
            case 1: out += "\xe9\x94\xae"; break;            // a CJK character
            default: out += chars[pick(sizeof chars - 1)];
            }
        }
        return out;
    }

    QByteArray token()
    {
        static const char *const tokens[] = {
            "0", "1", "-1", "255", "256", "300", "65535", "4294967296", "99999999999999999999999",
            "2147483647", "-2147483648", "0x10", "1e3", "2.5", "", " ", "A", "Esc", "\"a, b\"", "\",\"",
            "\"", "\\", "\\x41", "\\n", "@Invalid()", "@Variant(\\0\\0)", "@ByteArray(x)", "true", "false",
            "\xe9\x94\xae", "\xff\xfe", ";c", "a=b", "(", ")"};
        return tokens[pick(sizeof tokens / sizeof *tokens)];
    }

    QByteArray value()
    {
        QByteArray v = token();
        for (int i = 0, n = pick(3) == 0 ? pick(12) : 0; i < n; ++i)
            v += (pick(5) == 0 ? "," : ", ") + token();
        return v;
    }

    QByteArray structured()
    {
        static const char *const sections[] = {"common", "0", "1", "font", "strings", "msg", "", "co mmon", "0/x"};
        static const char *const keys[] = {"total", "total_HW", "total_FW", "kbLayoutType", "maxMacro", "maxProfile",
                                           "usbStr", "usbCode", "name", "product_name", "family", "0", "1", "2",
                                           "3", "4", "5", "01", "-1", "1000000", "a/b", "%U0031"};
        QByteArray out;
        for (int s = 0, sn = 1 + pick(4); s < sn; ++s) {
            out += '[' + QByteArray(sections[pick(sizeof sections / sizeof *sections)]) + "]\n";
            for (int k = 0, kn = pick(12); k < kn; ++k)
                out += QByteArray(keys[pick(sizeof keys / sizeof *keys)]) + '=' + value() + '\n';
        }
        return out;
    }

    QRandomGenerator rng;
};

} // namespace

class TestStoreFuzz : public QObject {
    Q_OBJECT

private slots:
    void readersSurviveAnyInput();
    void displayNamesOfAnyCode();
};

void TestStoreFuzz::readersSurviveAnyInput()
{
    QTemporaryDir dir;
    InputMaker maker(0x52355235u);
    for (int round = 0; round < kRounds; ++round) {
        const QByteArray input = maker.next();
        // Fresh names every round: QSettings would take an equal-sized file written within
        // the same millisecond for the one it read before.
        const QString n = QString::number(round);
        const QString code = QStringLiteral("%1").arg(round, 6, 10, QLatin1Char('0'));
        const QString hw = writeFile(dir, "HWDef" + n + ".bin", input);
        const QString codes = writeFile(dir, "KeyCodeDef" + n + ".bin", input);
        const QString ap = writeFile(dir, "apConfig" + n + ".bin", input);
        const QString lang = writeFile(dir, "i18n/lang_" + code + ".ini", input);
        const QString odd = writeFile(dir, "i18n/" + maker.fileName(), input);

        const HwLimits limits = readHwLimits(hw);
        QVERIFY(limits.maxProfile <= 10);

        for (uchar layout : {uchar(0), uchar(1), limits.kbLayoutType}) {
            const QVariantList def = store::loadHWDef(hw, layout);
            QVERIFY(def.size() >= 2);
            const int n = def.at(0).toInt();
            QCOMPARE(def.size(), n > 0 ? 2 + 6 * n : 2);
            for (int k = 0; k < qMax(n, 0); ++k) {
                QCOMPARE(def.at(5 + 6 * k).typeId(), QMetaType::QString);
                QCOMPARE(def.at(7 + 6 * k).typeId(), QMetaType::UInt);
            }
        }

        const QVariantList names = store::loadUsbStr(codes);
        const QVariantList values = store::loadUsbCode(codes);
        const QMap<QString, uchar> map = readKeyNameMap(codes);
        QVERIFY(map.size() <= qMin(names.size(), values.size()));
        QCOMPARE(store::keyNameMapFrom(names, values), map);

        {
            QSettings settings(ap, QSettings::IniFormat);
            QVERIFY(store::loadApConfig(settings).size() <= 4096);
            readProductNames(settings);
        }
        readWindowTitle(ap);

        const store::LanguageStrings strings = store::loadLanguage(dir.filePath("i18n"), code);
        QVERIFY(!strings.table.isEmpty() && strings.table.size() <= 10001);
        QCOMPARE(strings.messages.size(), 4);
        const QVariantMap languages = store::chkLanguages(dir.filePath("i18n"));
        QVERIFY(!languages.isEmpty());
        for (const QVariant &listed : languages)
            store::loadLanguage(dir.filePath("i18n"), listed.toString());

        for (const QString &file : {hw, codes, ap, lang, odd})
            QFile::remove(file);
    }
}

void TestStoreFuzz::displayNamesOfAnyCode()
{
    InputMaker maker(7);
    for (int round = 0; round < 5000; ++round) {
        QString code;
        for (int i = 0, n = maker.pick(9); i < n; ++i)
            code += QChar(char16_t(maker.pick(3) == 0 ? maker.pick(0x10000) : '0' + maker.pick(10)));
        QVERIFY(!store::languageDisplayName(code).isEmpty());
    }
}

QTEST_GUILESS_MAIN(TestStoreFuzz)
#include "tst_store_fuzz.moc"
