#include "cli/lighting_names.h"

#include <algorithm>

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

std::optional<int> colourIndex(const QString &text)
{
    if (normalised(text) == QLatin1String(kLoopName))
        return kLoopColour;
    const auto n = decimal(text);
    return n && *n >= 0 && *n <= kLoopColour ? n : std::nullopt;
}

QString colourNameOf(const QString &text)
{
    const QString wanted = normalised(text);
    for (const ColourName &c : kColourNames)
        if (wanted == QLatin1String(c.name))
            return wanted;
    return {};
}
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

QStringList colourNames()
{
    QStringList names;
    for (const ColourName &c : kColourNames)
        names << QString::fromLatin1(c.name);
    return names << QString::fromLatin1(kLoopName);
}

std::optional<Palette> paletteOf(const QVariantList &values)
{
    if (values.size() != 3 * kPaletteColours)
        return std::nullopt;
    Palette palette;
    for (int i = 0; i < 3 * kPaletteColours; ++i) {
        bool ok = false;
        const int v = values.at(i).toInt(&ok);
        if (!ok || v < 0 || v > 255)
            return std::nullopt;
        int *channel[3] = {&palette[i / 3].r, &palette[i / 3].g, &palette[i / 3].b};
        *channel[i % 3] = v;
    }
    return palette;
}

QString nameOfColour(const Rgb &colour)
{
    // The keyboard dims a colour with its brightness: a colour is compared at full
    // brightness. Close means within 80 of 255 in RGB, well under half the distance of
    // any two named colours (255), so no colour is close to two names.
    const int top = std::max({colour.r, colour.g, colour.b});
    if (top == 0)
        return {};
    const int r = colour.r * 255 / top, g = colour.g * 255 / top, b = colour.b * 255 / top;
    constexpr int kClose = 80;
    for (const ColourName &c : kColourNames) {
        const int dr = r - c.rgb.r, dg = g - c.rgb.g, db = b - c.rgb.b;
        if (dr * dr + dg * dg + db * db < kClose * kClose)
            return QString::fromLatin1(c.name);
    }
    return {};
}

std::optional<int> placeOfColour(const Palette &palette, const QString &name)
{
    for (int place = 0; place < kPaletteColours; ++place)
        if (nameOfColour(palette[place]) == name)
            return place;
    return std::nullopt;
}

QString hexOf(const Rgb &c)
{
    return QStringLiteral("#%1%2%3")
        .arg(c.r, 2, 16, QLatin1Char('0'))
        .arg(c.g, 2, 16, QLatin1Char('0'))
        .arg(c.b, 2, 16, QLatin1Char('0'))
        .toUpper();
}

namespace {

// "yellow, #FCFC00", or "#402010" for a colour without a name.
QString colourText(const Rgb &colour)
{
    const QString name = nameOfColour(colour);
    return name.isEmpty() ? hexOf(colour) : name + QStringLiteral(", ") + hexOf(colour);
}

} // namespace

QString describePalette(const Palette &palette)
{
    QStringList places;
    for (int place = 0; place < kPaletteColours; ++place)
        places << QStringLiteral("%1 (%2)").arg(place).arg(colourText(palette[place]));
    return places.join(QStringLiteral(", "));
}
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
    if (r[4] < 0 || r[4] > kLoopColour)
        return QStringLiteral("the colour must be from 0 to 6 (a swatch) or 7 (loop), not %1").arg(r[4]);
    // The backlighting bytes are bit fields that use all eight bits.
    for (int i : {5, 6})
        if (r[i] < 0 || r[i] > 255)
            return QStringLiteral("bl%1 must be from 0 to 255, not %2").arg(i - 5).arg(r[i]);
    return {};
}

QString describeLedRecord(const std::array<int, 7> &r, const std::optional<Palette> &palette)
{
    QString colour = QString::number(r[4]);
    if (r[4] == kLoopColour)
        colour = QString::fromLatin1(kLoopName);
    else if (palette && r[4] >= 0 && r[4] < kPaletteColours)
        colour += QStringLiteral(" (%1)").arg(colourText((*palette)[r[4]]));
    return QStringLiteral("%1, speed %2, brightness %3, direction %4, colour %5")
        .arg(effectNameOf(r[0]))
        .arg(stepOfSpeed(r[2]))
        .arg(stepOfBrightness(r[1]))
        .arg(nameOf(kDirections, r[3]), colour);
}

} // namespace cli
