#include "cli/lighting_names.h"

namespace cli {

namespace {

QString normalised(QString text)
{
    text = text.trimmed().toLower();
    text.replace(QLatin1Char(' '), QLatin1Char('-'));
    text.replace(QLatin1Char('_'), QLatin1Char('-'));
    return text;
}

std::optional<int> decimal(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(n) : std::nullopt;
}

template <size_t N>
std::optional<int> byName(const std::array<ValueName, N> &table, const QString &text)
{
    const QString wanted = normalised(text);
    for (const ValueName &v : table)
        if (wanted == QLatin1String(v.name))
            return v.value;
    if (const auto n = decimal(text))
        for (const ValueName &v : table)
            if (v.value == *n)
                return v.value;
    return std::nullopt;
}

template <size_t N>
QStringList namesOf(const std::array<ValueName, N> &table)
{
    QStringList names;
    for (const ValueName &v : table)
        names << QString::fromLatin1(v.name);
    return names;
}

template <size_t N>
QString nameOf(const std::array<ValueName, N> &table, int value)
{
    for (const ValueName &v : table)
        if (v.value == value)
            return QString::fromLatin1(v.name);
    return QString::number(value);
}

} // namespace

QString commandLineName(const char *name) { return normalised(QString::fromLatin1(name)); }

std::optional<int> effectType(const QString &text)
{
    const QString wanted = normalised(text);
    for (const EffectName &e : kEffects)
        if (wanted == commandLineName(e.name))
            return e.type;
    if (const auto n = decimal(text); n && effectOf(*n))
        return *n;
    return std::nullopt;
}

std::optional<int> colourIndex(const QString &text) { return byName(kColours, text); }
std::optional<int> directionValue(const QString &text) { return byName(kDirections, text); }

const EffectName *effectOf(int type)
{
    for (const EffectName &e : kEffects)
        if (e.type == type)
            return &e;
    return nullptr;
}

QString effectNameOf(int type)
{
    const EffectName *e = effectOf(type);
    return e ? commandLineName(e->name) : QStringLiteral("effect %1").arg(type);
}

QStringList effectNames()
{
    QStringList names;
    for (const EffectName &e : kEffects)
        names << commandLineName(e.name);
    return names;
}

QStringList colourNames() { return namesOf(kColours); }
QStringList directionNames() { return namesOf(kDirections); }

QString ledRecordProblem(const std::array<int, 7> &r)
{
    if (!effectOf(r[0]))
        return QStringLiteral("the keyboard has no effect %1; the effects are 0 to 11 and 51 to 55 (%2)")
            .arg(r[0])
            .arg(effectNames().join(QStringLiteral(", ")));
    if (r[1] < 0 || r[1] > kMaxBrightness)
        return QStringLiteral("the brightness must be from 0 to %1, not %2").arg(kMaxBrightness).arg(r[1]);
    if (r[2] < 0 || r[2] > kMaxSpeed)
        return QStringLiteral("the speed must be from 0 to %1 (1 the fastest), not %2").arg(kMaxSpeed).arg(r[2]);
    if (r[3] < 0 || r[3] >= int(kDirections.size()))
        return QStringLiteral("the direction must be 0 (right) or 1 (left), not %1").arg(r[3]);
    if (r[4] < 0 || r[4] >= int(kColours.size()))
        return QStringLiteral("the colour must be from 0 to 6 (a swatch) or 7 (loop), not %1").arg(r[4]);
    // The backlighting bytes are bit fields that use all eight bits.
    for (int i : {5, 6})
        if (r[i] < 0 || r[i] > 255)
            return QStringLiteral("bl%1 must be from 0 to 255, not %2").arg(i - 5).arg(r[i]);
    return {};
}

QString describeLedRecord(const std::array<int, 7> &r)
{
    return QStringLiteral("%1, speed %2, brightness %3, direction %4, colour %5")
        .arg(effectNameOf(r[0]))
        .arg(stepOfSpeed(r[2]))
        .arg(stepOfBrightness(r[1]))
        .arg(nameOf(kDirections, r[3]), nameOf(kColours, r[4]));
}

} // namespace cli
