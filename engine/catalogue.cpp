/*
 * Answers lookups on fixed design data: choices made by list position, text or voltage are turned
 * into ratings, part records, names and areas. Two paths start at a device entry: its position and
 * regulation give the variant number that picks the schematic name, while its text is searched for
 * the device, which picks the ratings. Core texts lead through a list position to an area, and
 * frequencies lead to a grade name that finds the loss fits. Tables are constant statics inside
 * their functions, so callers need no set-up order and may keep the references they get. Several
 * tables are tied together by position alone, so a reordered list needs its partners changed too.
 */
#include "catalogue.h"

#include <algorithm>
#include <cmath>

namespace norix {

namespace {

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

} // namespace

// Positions carry meaning: in each run of four, the first two entries are the Norix100 and the
// last two the Norix50, with RCD before Zener. The variant number and the schematic names rely on
// this order.
const std::vector<std::string>& DeviceListEntries(Regulation regulation) {
    static const std::vector<std::string> primary = {
        "Norix100 - Prim. Reg. - RCD snubber",
        "Norix100 - Prim. Reg. - Zener",
        "Norix50  - Prim. Reg. - RCD snubber",
        "Norix50  _ Prim. Reg. - Zener",
    };
    static const std::vector<std::string> secondary = {
        "Norix100 - Sec. Reg. - RCD snubber",        "Norix100 - Sec. Reg. - Zener",
        "Norix50  - Sec. Reg. - RCD snubber",        "Norix50  _ Sec.. Reg. - Zener",
        "Norix100 - Sec. Reg. - RCD snubber - POT1", "Norix100 - Sec. Reg. - Zener - POT1",
        "Norix50  - Sec. Reg. - RCD snubber - POT1", "Norix50  _ Sec.. Reg. - Zener - POT1",
    };
    return regulation == Regulation::Primary ? primary : secondary;
}

// Secondary entry 5 (Norix100, Zener, POT1) gives variant 9, whose drawing is n100zseo. The index
// is not checked, and -1 under secondary regulation would give 3, a valid primary variant, so
// callers must pass a real position.
int CircuitVariantFor(Regulation regulation, int deviceListIndex) {
    return deviceListIndex + (regulation == Regulation::Secondary ? 4 : 0);
}

Device DeviceOf(std::string_view deviceText) {
    return contains(deviceText, "50") ? Device::Norix50 : Device::Norix100;
}

bool IsValidDeviceText(std::string_view deviceText) {
    return contains(deviceText, "Norix100") || contains(deviceText, "Norix50");
}

bool IsRcdClampText(std::string_view deviceText) {
    return contains(deviceText, "RCD");
}

double DeviceMaxPower(std::string_view deviceText) {
    return RatingsFor(DeviceOf(deviceText)).maxOutputPower;
}

// The catalogue's exponents are not whole numbers, so a negative frequency or flux gives NaN. For
// hot 3C85, doubling the flux multiplies the loss by 2^2.4919, about 5.6.
double SteinmetzFit::lossDensity(double frequency, double peakFlux) const {
    return k * std::pow(frequency, alpha) * std::pow(peakFlux, beta);
}

// At 25 degC x is 1 and the result is the cold fit; at 100 degC x is 0 and the hot fit remains; at
// 62.5 degC x is 0.5, so a quarter of the difference is added. Frequency and flux must both be
// above zero, since a zero hot loss makes the ratio 0/0.
double FerriteGrade::lossDensity(double frequency, double peakFlux, double temperature) const {
    const double atHot = hot.lossDensity(frequency, peakFlux);
    const double ratio = cold.lossDensity(frequency, peakFlux) / atHot;
    const double x = (temperature - 100) / (25 - 100);
    return atHot * (1 + (ratio - 1) * x * x);
}

// The match is exact, so the empty name GradeForFrequency can return finds nothing and callers
// must test for nullptr. Each row holds the 25 degC fit before the 100 degC one, the reverse of
// the figures listed below.
const FerriteGrade* FindFerriteGrade(std::string_view name) {
    // Loss fits through the grades' published loss figures (W/m3 = kW/m3 *
    // 1000) at 25 kHz 200 mT, 100 kHz 200 mT and 100 kHz 100 mT:
    // 3C85 at 100 degC 80, 450, 80; at 25 degC 180, 950, 160;
    // 3C80 at 100 degC 70, 480, 95; at 25 degC 150, 900, 170.
    static constexpr FerriteGrade grades[] = {
        {"3C85", 3800, {59.45, 1.2000, 2.5699}, {14.63, 1.2459, 2.4919}},
        {"3C80", 3900, {14.87, 1.2925, 2.4044}, {2.348, 1.3888, 2.3370}},
    };
    for (const FerriteGrade& grade : grades)
        if (grade.name == name)
            return &grade;
    return nullptr;
}

double InputCapacitorRating(std::optional<double> voltMax) {
    return voltMax && *voltMax <= 275 ? 400 : 450;
}

// Values are matched to DeviceRatings by position, so a field inserted or moved there shifts them
// without necessarily failing to compile. Here 4.2 is the hot on-resistance and 3 the warm one.
const DeviceRatings& Norix100Ratings() {
    static const DeviceRatings ratings{
        "Norix100", Device::Norix100, 100, 3, 4.2, 3, 0.03, 4.1, 2, 15, 0.7, 0.1};
    return ratings;
}

const DeviceRatings& Norix50Ratings() {
    static const DeviceRatings ratings{
        "Norix50", Device::Norix50, 50, 1.5, 8.4, 6, 0.0245, 2.8, 1, 25, 0.7, 0.1};
    return ratings;
}

const BridgePart& InputBridgePart() {
    static const BridgePart part{"BR1", 400, 1, "the component list's BR1 = 400V,1A"};
    return part;
}

const FusePart& InputFusePart() {
    static const FusePart part{"F1", 2, 250, 0.75,
                               "the component list's F1 = 2A, 250VAC; fuses carry 75 % of their "
                               "rating for good at 25 degC"};
    return part;
}

const ShuntReferencePart& ShuntReference() {
    static const ShuntReferencePart part{"TL431", 2.5, 36,
                                         0.1,     2.5, "TL431 type data: 36 V cathode, 100 mA"};
    return part;
}

const OptocouplerPart& Optocoupler() {
    static const OptocouplerPart part{"4N25", 0.06, 1.2,
                                      "4N25 type data: 60 mA LED forward current, 1.2 V"};
    return part;
}

// For a 100 V type the clamping voltage is 137 V and the pulse current 1500 / 137 = 10.9 A, so the
// 37 V rise gives about 3.4 ohm. The result grows with the square of the breakdown voltage.
double SuppressorSeries::dynamicResistance(double breakdownVoltage) const {
    const double clamping = clampingRatio * breakdownVoltage;
    return (clamping - breakdownVoltage) / (peakPulsePower / clamping);
}

const SuppressorSeries& ZenerClampSeries() {
    static const SuppressorSeries series{
        "1.5KE",
        1500,
        5,
        1.37,
        {6.8, 7.5, 8.2, 9.1, 10,  11,  12,  13,  15,  16,  18,  20,  22, 24,  27,
         30,  33,  36,  39,  43,  47,  51,  56,  62,  68,  75,  82,  91, 100, 110,
         120, 130, 150, 160, 170, 180, 200, 220, 250, 300, 350, 400, 440},
        "1.5KE series data: 1500 W pulse, 5 W steady, VC about 1.37 VBR"};
    return series;
}

double InputCapacitorRippleRating(double microfarad) {
    // The floor at zero keeps the square root from returning NaN for a negative capacitance.
    return 0.1 * std::sqrt(std::max(0.0, microfarad));
}

const DeviceRatings& RatingsFor(Device device) {
    return device == Device::Norix100 ? Norix100Ratings() : Norix50Ratings();
}

const std::vector<RectifierRatings>& OutputRectifierParts() {
    static const std::vector<RectifierRatings> parts = {
        {"QSB850", 50, 8, 0.55, 8, 0.35, 0, "QSB850 Schottky rectifier data: 50 V, 8 A"},
        {"BYW81-100", 100, 35, 0.85, 35, 0.6, 35e-9, "BYW81 fast recovery type data: 100 V, 35 A"},
        {"BYW81-150", 150, 35, 0.85, 35, 0.6, 35e-9, "BYW81 fast recovery type data: 150 V, 35 A"},
        {"BYW81-200", 200, 35, 0.85, 35, 0.6, 35e-9, "BYW81 fast recovery type data: 200 V, 35 A"},
    };
    return parts;
}

// Relies on the QSB850 and BYW81-100 staying at positions 0 and 1. Exactly 12 V already takes the
// BYW81-100.
const RectifierRatings& OutputRectifierFor(std::optional<double> outputVoltage) {
    return OutputRectifierParts()[outputVoltage && *outputVoltage < 12 ? 0 : 1];
}

const RectifierRatings& ClampDiodePart() {
    static const RectifierRatings part{
        "BYT11-600", 600, 1, 1.3, 1, 0.7, 200e-9, "BYT11 fast recovery type data: 600 V, 1 A"};
    return part;
}

// Variants 4 to 7 are the secondary entries without POT1; those with it are 8 to 11.
bool VariantHasSoftStart(int circuitVariant) {
    return circuitVariant >= 4 && circuitVariant <= 7;
}

std::string SchematicBaseName(int circuitVariant) {
    static const std::array<const char*, 12> names = {
        "n100rpri", "n100zpri", "n50rpri",  "n50zpri",  "n100rsec", "n100zsec",
        "n50rsec",  "n50zsec",  "n100rseo", "n100zseo", "n50rseo",  "n50zseo",
    };
    // The range is tested while the number is still signed, because a negative one cast to size_t
    // would become a huge index.
    if (circuitVariant < 0 || circuitVariant >= static_cast<int>(names.size()))
        return {};
    return names[static_cast<std::size_t>(circuitVariant)];
}

const std::array<std::string, CoreListSize>& CoreListEntries() {
    static const std::array<std::string, CoreListSize> entries = {
        "E20     (Power Range 10-20W)",  "U15     (Power Range 10-20W)",
        "RM6R   (Power Range 10-20W)",   "U20     (Power Range 20-50W)",
        "ETD29 (Power Range 20-50W)",    "RM10   (Power Range 20-50W)",
        "RM12   (Power Range 50-100W)",  "ETD29 (Power Range 50-100W)",
        "ETD34 (Power Range 50-100W)",   "E30     (Power Range 100-200W)",
        "RM14   (Power Range 100-200W)", "U25     (Power Range 100-200W)",
    };
    return entries;
}

// The whole entry is compared, blanks included, because ETD29 appears twice, at positions 4 and 7,
// with different power ranges.
int CoreIndexOf(std::string_view coreText) {
    const auto& entries = CoreListEntries();
    for (int i = 0; i < CoreListSize; ++i)
        if (entries[static_cast<std::size_t>(i)] == coreText)
            return i;
    return CoreListSize;
}

double CoreEffectiveArea(int coreIndex) {
    static const std::array<double, CoreListSize> areas = {
        0.312, 0.3, 0.32, 0.56, 0.76, 0.832, 1.46, 0.76, 0.971, 0.6, 1.98, 1,
    };
    if (coreIndex < 0 || coreIndex >= CoreListSize)
        return 1.0;
    return areas[static_cast<std::size_t>(coreIndex)];
}

// The results are positions in CoreListEntries, so reordering that list changes the suggestion. A
// text of 35 gives 3.
int SuggestedCoreIndex(std::string_view outputPowerText, const NumberLocale& locale) {
    const double power = TryToNumber(outputPowerText, locale).value_or(0.0);
    if (power >= 10 && power <= 20)
        return 0;
    if (power >= 21 && power <= 50)
        return 3;
    if (power >= 51 && power <= 100)
        return 6;
    return 9;
}

std::string GradeForFrequency(std::string_view switchingFrequencyText, const NumberLocale& locale) {
    const double frequency = TryToNumber(switchingFrequencyText, locale).value_or(0.0);
    if (frequency >= 80001 && frequency <= 500000)
        return "3C85";
    if (frequency >= 10000 && frequency <= 80000)
        return "3C80";
    return "";
}

// Unlike GradeForFrequency this always names a grade: 600000 Hz gives 3C85 and an unreadable text,
// counted as 0, gives 3C80, where the other returns an empty string.
std::string GradeForFrequencyShort(std::string_view switchingFrequencyText,
                                   const NumberLocale& locale) {
    const double frequency = TryToNumber(switchingFrequencyText, locale).value_or(0.0);
    return frequency > 80000 ? "3C85" : "3C80";
}

} // namespace norix
