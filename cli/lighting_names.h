#pragma once
// The lighting record in the window's words: the effect names of the colour page, its
// slider steps for speed and brightness, the direction wheel, and the colour swatches
// found by the colours the user's palette holds.
// The help, the parser and the command's report all read these tables.
#include <QString>
#include <QStringList>
#include <QVariantList>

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
// The colour byte is a place of the palette, the swatches from the left (0 to 6), or 7,
// the LOOP box. The palette is the user's: a colour name is matched against its colours.
inline constexpr int kPaletteColours = 7;
inline constexpr int kLoopColour = 7;
inline constexpr const char *kLoopName = "loop";

struct Rgb {
    int r = 0, g = 0, b = 0; // 0 .. 255, as the colour page and the profile files hold them
};
using Palette = std::array<Rgb, kPaletteColours>;

struct ColourName {
    const char *name;
    Rgb rgb;
};
inline constexpr std::array<ColourName, 7> kColourNames{{
    {"red", {255, 0, 0}},
    {"green", {0, 255, 0}},
    {"yellow", {255, 255, 0}},
    {"blue", {0, 0, 255}},
    {"cyan", {0, 255, 255}},
    {"magenta", {255, 0, 255}},
    {"white", {255, 255, 255}},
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
// The colour byte of a place number (0 to 7) or of "loop"; nullopt for anything else.
std::optional<int> colourIndex(const QString &text);
// The name of kColourNames the text is (in r5ctl's writing), or empty.
QString colourNameOf(const QString &text);
std::optional<int> directionValue(const QString &text);
const EffectName *effectOf(int type);
QString effectNameOf(int type);
// The names, in table order, as r5ctl writes them.
QStringList effectNames();
QStringList colourNames();
QStringList directionNames();

// The palette of 21 values (R, G, B of each place); nullopt when it is not that.
std::optional<Palette> paletteOf(const QVariantList &values);
// The named colour a palette colour is close to, whatever its brightness; empty when none
// is (black, grey-blue, orange ...). At most one name is close to any colour.
QString nameOfColour(const Rgb &colour);
// The first palette place whose colour is close to the named colour; nullopt when none is.
std::optional<int> placeOfColour(const Palette &palette, const QString &name);
// "#FCFC00"
QString hexOf(const Rgb &colour);
// The palette's places and colours: "0 red #FC0000, 1 green #00FC00, 2 #402010, ..."
QString describePalette(const Palette &palette);

// Empty when the keyboard knows every value of the record (type, brightness, speed,
// direction, colour, bl0, bl1); else what is wrong.
QString ledRecordProblem(const std::array<int, 7> &record);
// "wave, speed 3, brightness 4, direction left, colour 3 (yellow, #FCFC00)"; without the
// palette the colour is its place alone ("colour 3"), and 7 is "colour loop".
QString describeLedRecord(const std::array<int, 7> &record, const std::optional<Palette> &palette = std::nullopt);

} // namespace cli
