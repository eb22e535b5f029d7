#pragma once
// The only places where the program asks the user something or warns: file dialogs and
// warning boxes. Behind an interface so tests can answer them.
#include <QString>

class QWidget;

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual QString getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                    const QString &filter) = 0;
    virtual QString getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                                    const QString &filter) = 0;
    virtual void warning(QWidget *parent, const QString &title, const QString &text) = 0;
};

// QFileDialog and QMessageBox.
class QtDialogs final : public Dialogs {
public:
    QString getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                            const QString &filter) override;
    QString getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                            const QString &filter) override;
    void warning(QWidget *parent, const QString &title, const QString &text) override;
};
