#include "store/seen_values.h"

#include <QSettings>

namespace store {

QStringList SeenValues::flat(const QVariant &value)
{
    if (!value.isValid())
        return {};
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        QStringList out;
        for (const QVariant &v : value.toList())
            out.append(v.toString());
        return out;
    }
    return {value.toString()};
}

void SeenValues::remember(const QString &file, const QString &key, const QVariant &value)
{
    seen_[file].insert(key, flat(value));
}

void SeenValues::forget(const QString &file)
{
    seen_.remove(file);
}

bool SeenValues::has(const QString &file, const QString &key) const
{
    const auto it = seen_.constFind(file);
    return it != seen_.constEnd() && it->contains(key);
}

QVariant SeenValues::merge(QSettings &settings, const QString &file, const QString &key, const QVariant &mine)
{
    QHash<QString, QStringList> &values = seen_[file];
    const auto seen = values.constFind(key);
    const QVariant now = settings.value(key);
    if (seen != values.constEnd() && flat(mine) == *seen && flat(now) != *seen) {
        values.insert(key, flat(now));
        return now;
    }
    settings.setValue(key, mine);
    values.insert(key, flat(mine));
    return mine;
}

} // namespace store
