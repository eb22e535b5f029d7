#pragma once
// The installation's on-screen keyboard layout as the program reads it (store/hw_def), for
// scene tests that walk the whole keyboard: `import R5Test`, then LayoutFile.hwDef()
// answers as the program's loadHWDef does for layout 0. The tests run from the source root,
// where modules/setting holds the file.
#include <QObject>
#include <QVariantList>

class LayoutFile : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE QVariantList hwDef() const;
};
