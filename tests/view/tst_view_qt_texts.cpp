// Qt's own texts (the file dialogs' buttons, standard buttons) follow the language the scene
// picks, and go back to Qt's English for English and for a language Qt has no translation of.
#include "view/myqquickview.h"
#include "view_test_support.h"

#include <QDialogButtonBox>
#include <QLibraryInfo>
#include <QPushButton>
#include <QtTest>

namespace {

// The accept button of the widget file dialog that LOAD opens, as the dialog names it.
// (Not read from a real QFileDialog: its model's file gatherer thread works with memory
// in ways ThreadSanitizer cannot follow through Qt.)
QString fileDialogOpenButton()
{
    return QCoreApplication::translate("QFileDialog", "&Open");
}

QString cancelButton()
{
    const QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text();
}

bool translationsInstalled()
{
    const QDir dir(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return dir.exists(QStringLiteral("qtbase_zh_CN.qm")) && dir.exists(QStringLiteral("qtbase_zh_TW.qm"));
}

} // namespace

class TestViewQtTexts : public QObject {
    Q_OBJECT
private slots:
    void followTheChosenLanguage();
    void englishOnceTheViewIsGone();
};

void TestViewQtTexts::followTheChosenLanguage()
{
    if (!translationsInstalled())
        QSKIP("Qt's translations (package qt6-translations-l10n) are not installed");
    Installation inst;
    myQQuickView view;
    QCOMPARE(fileDialogOpenButton(), QStringLiteral("&Open"));

    struct Step {
        const char *code;
        const char *open;   // the file dialog's accept button
        const char *cancel; // a standard button
    };
    // Each step replaces the one before: a language with no translation (Chinese of Hong
    // Kong, none installed) and English both show Qt's English, not the language before.
    const Step steps[] = {
        {"025044", "打开(&O)", "取消"},
        {"025208", "開啟(&O)", "取消"},
        {"025097", "&Open", "Cancel"},
        {"025044", "打开(&O)", "取消"},
        {"031000", "&Open", "Cancel"},
        {"025208", "開啟(&O)", "取消"},
        {"../lang_025044", "&Open", "Cancel"}, // names no language file
    };
    for (const Step &step : steps) {
        view.getGlobalStrings(QString::fromLatin1(step.code));
        QVERIFY2(fileDialogOpenButton() == QString::fromUtf8(step.open), step.code);
        QVERIFY2(cancelButton() == QString::fromUtf8(step.cancel), step.code);
    }
}

void TestViewQtTexts::englishOnceTheViewIsGone()
{
    if (!translationsInstalled())
        QSKIP("Qt's translations (package qt6-translations-l10n) are not installed");
    Installation inst;
    {
        myQQuickView view;
        view.getGlobalStrings(QStringLiteral("025044"));
        QCOMPARE(cancelButton(), QString::fromUtf8("取消"));
    }
    QCOMPARE(cancelButton(), QStringLiteral("Cancel"));
}

QTEST_MAIN(TestViewQtTexts)
#include "tst_view_qt_texts.moc"
