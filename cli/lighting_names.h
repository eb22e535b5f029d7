#pragma once
// The lighting record in the window's words: the effect names of the colour page, its
// slider steps for speed and brightness, the direction wheel and the colour swatches.
// The help, the parser and the command's report all read these tables.
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace cli {

struct EffectName {
    int type;         // the record's first byte
    const char *name; // as the colour page's menu shows it (English language file)
    int stringIndex;  // its entry in the language files' string table
    bool colour;      // the page offers the swatches for it
    bool direction;   // the page offers the direction wheel for it
};

// The twelve effects of EFFECTS, then USER DEFINE 1 to 5 of PAINTING.
inline constexpr std::array<EffectName, 17> kEffects{{
    {0x00, "STATIC", 13, true, false},
    {0x01, "BREATHING", 14, true, false},
    {0x02, "WAVE", 15, true, false},
    {0x03, "INDUCTION DARKEN", 16, true, false},
    {0x04, "MARQUEE", 17, false, false},
    {0x05, "RIPPLE", 18, true, false},
    {0x06, "INDUCTION BRIGHTEN", 19, false, true},
    {0x07, "NEON", 20, false, false},
    {0x08, "MARQUEE COLORFUL", 21, true, false},
    {0x09, "RAINING", 22, true, false},
    {0x0A, "MARQUEE CIRCLE", 23, false, true},
    {0x0B, "SPOTLIGHT", 24, true, false},
    {0x33, "USER DEFINE 1", 8, true, false},
    {0x34, "USER DEFINE 2", 9, true, false},
    {0x35, "USER DEFINE 3", 10, true, false},
    {0x36, "USER DEFINE 4", 11, true, false},
    {0x37, "USER DEFINE 5", 12, true, false},
}};

struct ValueName {
    int value;
    const char *name;
};

// The wheel's two cells.
inline constexpr std::array<ValueName, 2> kDirections{{{0, "right"}, {1, "left"}}};
// The swatches from the left, named after the colour page's palette as it comes; the
// names stay with the places when the palette is changed. 7 is the LOOP box.
inline constexpr std::array<ValueName, 8> kColours{{
    {0, "red"}, {1, "green"}, {2, "yellow"}, {3, "blue"}, {4, "cyan"}, {5, "magenta"}, {6, "white"}, {7, "loop"},
}};

// The sliders: speed 1 (slowest) to 7 (fastest), brightness 0 (off) to 7.
inline constexpr int kMinSpeedStep = 1;
inline constexpr int kMaxSpeedStep = 7;
inline constexpr int kMaxBrightnessStep = 7;
// The record's ranges; the backlighting bytes bl0 and bl1 may hold any value.
inline constexpr int kMaxBrightness = 63;
inline constexpr int kMaxSpeed = 7;

// The keyboard's speed 1 is the fastest; 0 shows as the slowest step.
inline int speedOfStep(int step) { return (8 - step) % 8; }
inline int stepOfSpeed(int speed) { return speed <= 0 || speed >= 7 ? 1 : 8 - speed; }
inline int brightnessOfStep(int step) { return step * kMaxBrightness / kMaxBrightnessStep; }
inline int stepOfBrightness(int b) { return (b * kMaxBrightnessStep + kMaxBrightness / 2) / kMaxBrightness; }

// How r5ctl writes a name: lower case, words joined by "-" ("induction-darken").
QString commandLineName(const char *name);
// Effects, colours and directions by name (case, blanks, "-" and "_" do not matter) or by
// number (the record's value).
std::optional<int> effectType(const QString &text);
std::optional<int> colourIndex(const QString &text);
std::optional<int> directionValue(const QString &text);
const EffectName *effectOf(int type);
QString effectNameOf(int type);
// The names, in table order, as r5ctl writes them.
QStringList effectNames();
QStringList colourNames();
QStringList directionNames();

// Empty when the keyboard knows every value of the record (type, brightness, speed,
// direction, colour, bl0, bl1); else what is wrong.
QString ledRecordProblem(const std::array<int, 7> &record);
// "wave, speed 3, brightness 4, direction left, colour yellow"
QString describeLedRecord(const std::array<int, 7> &record);

} // namespace cli
