#include "store/ini_values.h"

#include <cmath>

namespace ini {

QVariantList toList(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantList)
        return value.toList();
    if (value.typeId() == QMetaType::QStringList) {
        QVariantList out;
        for (const QString &s : value.toStringList())
            out.append(s);
        return out;
    }
    return {};
}

QStringList toStringList(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::QVariantList) {
        QStringList out;
        for (const QVariant &v : value.toList())
            out.append(v.toString());
        return out;
    }
    return value.toStringList();
}

QString toText(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList)
        return {};
    return value.toString();
}

qint64 toInt(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (!std::isfinite(d) || std::fabs(d) > 9.0e18)
            return 0;
        return static_cast<qint64>(std::llround(d));
    }
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        bool ok = false;
        const qint64 v = value.toString().trimmed().toLongLong(&ok, 10);
        return ok ? v : 0;
    }
    default: {
        bool ok = false;
        const qint64 v = value.toLongLong(&ok);
        return ok ? v : 0;
    }
    }
}

quint64 toUInt(const QVariant &value)
{
    const QString text = value.toString();
    if (text.isEmpty() || !text.at(0).isDigit())
        return 0;
    bool ok = false;
    const quint64 v = text.toULongLong(&ok, 10);
    return ok ? v : 0;
}

qint64 intAt(const QVariantList &list, int i)
{
    return (i >= 0 && i < list.size()) ? toInt(list.at(i)) : 0;
}

} // namespace ini
