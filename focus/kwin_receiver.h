#pragma once
// The object the KWin script calls over D-Bus; hands each call from KWin to its KWinSource
// and refuses everyone else's.
#include <QDBusContext>
#include <QObject>
#include <QString>

namespace focus {

class KWinSource;

class KWinReceiver : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.r5config.r5config.FocusReport")
public:
    KWinReceiver(KWinSource *source, QObject *parent) : QObject(parent), m_source(source) {}

public slots:
    Q_SCRIPTABLE void Activated(const QString &json);
    Q_SCRIPTABLE void Windows(const QString &json);

private:
    bool fromKWin();

    KWinSource *m_source;
};

} // namespace focus
