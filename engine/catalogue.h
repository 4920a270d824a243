#pragma once
// The fixed lists the input pages, the engine and the project file share:
// device and clamp entries, circuit variants, the core list with its areas,
// and the core and ferrite-grade suggestion rules. The texts are used exactly
// as they stand (doubled blanks, "_" and "Sec.." included): other code tells
// device and clamp apart by searching these texts.

#include "numbers.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norix {

enum class Regulation { Primary, Secondary };

// The switcher device of a design. Its number is the device code a design
// run keeps and norix-cli writes: 1 Norix100, 2 Norix50 (0 before the first
// accepted specification, which the ratings read as the Norix50's).
enum class Device : std::int16_t { Norix100 = 1, Norix50 = 2 };
constexpr std::int16_t DeviceCode(Device device) {
    return static_cast<std::int16_t>(device);
}

// The CmbDev list for a regulation: 4 primary entries, 8 secondary entries.
const std::vector<std::string>& DeviceListEntries(Regulation regulation);

// List index, plus 4 under secondary regulation: 0..11.
int CircuitVariantFor(Regulation regulation, int deviceListIndex);

// The device of a device list text: the Norix50 when the text contains "50"
// (no Norix100 entry does), else the Norix100, also for a text that names
// no device (the check of Continue replaces such a text).
Device DeviceOf(std::string_view deviceText);
// Only a text holding "Norix100" or "Norix50" is a device choice at all.
bool IsValidDeviceText(std::string_view deviceText);
// The clamp is an RCD snubber when the text holds "RCD", else a Zener clamp.
bool IsRcdClampText(std::string_view deviceText);
// 100 W, or 50 W for a Norix50 text; an empty text gives 100 W.
double DeviceMaxPower(std::string_view deviceText);

// The device data the engine designs and checks with. The data sheets the
// build generates print these same numbers, and the design check reads them.
struct DeviceRatings {
    std::string_view name; // "Norix100"
    norix::Device device;
    double maxOutputPower;     // W, the largest design the device list offers
    double peakCurrentLimit;   // A, the drain current limit the shown Ipeak is checked against
    double rOnHot, rOnWarm;    // ohm, drain on-resistance at Tj 100 and 60 degC
    double turnOnCoefficient;  // uJ per volt of bus above TurnOnBusVoltage, per switching cycle
    double turnOffCoefficient; // uJ per ampere above turnOffThreshold, per switching cycle
    double turnOffThreshold;   // A, switched current below which turn-off costs nothing
    // degC/W, junction to ambient with the device on the copper area of the
    // demoboards: this program's model value for the junction temperature.
    double thermalResistance;
    // This program's model values for the designer's own checks (the data
    // sheets print them as such): the highest duty cycle the oscillator
    // allows, and how far the current limit may lie from peakCurrentLimit,
    // either way.
    double maximumDutyCycle;      // fraction of the period
    double currentLimitTolerance; // fraction of peakCurrentLimit
};

const DeviceRatings& Norix100Ratings();
const DeviceRatings& Norix50Ratings();
// The Norix100's ratings for the Norix100, else the Norix50's.
const DeviceRatings& RatingsFor(Device device);

// Core loss density of a ferrite grade, Pv = k f^alpha B^beta in W/m3 with f
// in Hz and B the peak flux density (half the swing) in T.
struct SteinmetzFit {
    double k, alpha, beta;
    double lossDensity(double frequency, double peakFlux) const;
};

// The ferrite grades the core suggestion offers, with the saturation flux
// density at the hot end of the core's range (100 degC), which is where a
// flyback core runs and where ferrite saturates first, and the loss fits at
// 25 and 100 degC.
struct FerriteGrade {
    std::string_view name; // "3C85"
    double saturationHot;  // G, at 100 degC
    SteinmetzFit cold;     // 25 degC
    SteinmetzFit hot;      // 100 degC, about where a power ferrite's loss is lowest
    // Loss density at a core temperature: the hot fit times the temperature
    // factor, a parabola with its minimum at 100 degC through the cold fit's
    // ratio at 25 degC (power ferrites lose more both colder and hotter).
    double lossDensity(double frequency, double peakFlux, double temperature) const;
};
// The grade of that name, or nullptr for a name the catalogue does not hold.
const FerriteGrade* FindFerriteGrade(std::string_view name);

// Voltage rating of the bulk input capacitor C2 the component list gives:
// 400 V up to 275 V of mains, else 450 V (also for an unreadable mains).
double InputCapacitorRating(std::optional<double> voltMax);

// --- Parts of the component list and the ratings the design review holds
// them to. Each value is the part type's key rating as its generic data
// sheets publish it, or the rating the component list itself writes beside
// the part; `source` says which, in a few words the review can quote.

// The bridge BR1 and the fuse F1 as the component list rates them.
struct BridgePart {
    std::string_view name;
    double reverseVoltage; // V
    double averageCurrent; // A, rectified output current
    std::string_view source;
};
const BridgePart& InputBridgePart();

struct FusePart {
    std::string_view name;
    double ratedCurrent;    // A
    double ratedVoltage;    // V AC
    double continuousShare; // of ratedCurrent that the fuse may carry for good
    std::string_view source;
};
const FusePart& InputFusePart();

// IC2 of the TL431 variants.
struct ShuntReferencePart {
    std::string_view name;
    double referenceVoltage;  // V
    double cathodeVoltageMax; // V
    double cathodeCurrentMax; // A
    // V, the lowest cathode voltage when it sinks all it can: the cathode
    // cannot fall below its own reference input.
    double cathodeVoltageMin;
    std::string_view source;
};
const ShuntReferencePart& ShuntReference();

// ISO1.
struct OptocouplerPart {
    std::string_view name;
    double ledCurrentMax;     // A, continuous forward current
    double ledForwardVoltage; // V, typical at 10 mA
    std::string_view source;
};
const OptocouplerPart& Optocoupler();

// The Zener clamp D4: a transient suppressor of the 1.5KE series. Its
// clamping voltage at the rated pulse current is about clampingRatio times
// the breakdown voltage, which gives the rise above the breakdown at the
// clamp's current.
struct SuppressorSeries {
    std::string_view name;                 // "1.5KE"
    double peakPulsePower;                 // W, 10/1000 us
    double steadyPower;                    // W, average dissipation, 10 mm leads
    double clampingRatio;                  // VC / VBR at the rated pulse current
    std::vector<double> breakdownVoltages; // V, the types of the series, rising
    std::string_view source;
    // ohm: (VC - VBR) / IPP with IPP = peakPulsePower / VC.
    double dynamicResistance(double breakdownVoltage) const;
};
const SuppressorSeries& ZenerClampSeries();

// Ripple current rating of the bulk input capacitor C2 at twice the mains
// frequency: about 0.1 A times the square root of its capacitance in uF,
// as general-purpose 105 degC, 400 V aluminium electrolytic series rate it
// (47 uF about 0.7 A, 100 uF 1 A, 220 uF 1.5 A).
double InputCapacitorRippleRating(double microfarad); // A RMS
inline constexpr std::string_view InputCapacitorRippleSource =
    "typical of general-purpose 105 degC 400 V aluminium electrolytics at 100 Hz";

// Ripple current rating of the output capacitor family at the switching
// frequency, per 1000 uF (a paralleled pair shares it by capacitance).
inline constexpr double OutputCapacitorRippleRatingPer1000uF = 1.5; // A RMS

// Common to both devices.
inline constexpr double DrainVoltageRating = 600; // V, breakdown of the drain
inline constexpr double MinimumBusVoltage = 70;   // V, lowest DC bus the design may reach
inline constexpr double TurnOnBusVoltage = 70;    // V, turn-on losses grow above this bus
inline constexpr double ControllerLoss = 0.13;    // W, the controller's own consumption
// Off-state loss OffStateLossScale * e^(OffStateLossSlope * Vbus) in W.
inline constexpr double OffStateLossScale = 0.00513; // W
inline constexpr double OffStateLossSlope = 0.0084;  // 1/V
// Oscillator: R2 (ohm) = OscillatorConstant / (C4 (F) * f (Hz)), R2 kept in its range.
inline constexpr double OscillatorConstant = 1.9619;
inline constexpr double OscillatorR2Min = 3300; // ohm
inline constexpr double OscillatorR2Max = 5600; // ohm
// Timing capacitors in nF in the order tried; 1.0, 1.2 and 12 nF are not
// stocked values of the oscillator.
inline constexpr std::array<double, 22> OscillatorCapacitorsNf = {
    1.5, 1.8, 2.2, 2.7, 3.3, 3.9, 4.7, 5.6, 6.8, 8.2, 10,
    15,  18,  22,  27,  33,  39,  47,  56,  68,  82,  100,
};

// The output rectifier D2 the component list names: the QSB850 Schottky
// below 12 V, the BYW81-100 fast recovery diode from 12 V (also for an
// unreadable voltage). Key ratings of the generic types as their data sheets
// publish them; the straight-line forward model runs through the rated
// forward voltage at the rated current from the knee voltage.
struct RectifierRatings {
    std::string_view name;        // "BYW81-100"
    double reverseVoltage;        // V, repetitive peak
    double averageCurrent;        // A
    double forwardVoltage;        // V at `ratedCurrent`, hot
    double ratedCurrent;          // A
    double knee;                  // V, forward voltage at zero current of the straight-line model
    double recoveryTime;          // s, 0 for a Schottky
    std::string_view source = {}; // where the ratings come from, for the design review
    double slope() const { return (forwardVoltage - knee) / ratedCurrent; }
};
const RectifierRatings& OutputRectifierFor(std::optional<double> outputVoltage);
// The output rectifiers D2 may be, in rising reverse voltage: QSB850,
// BYW81-100, BYW81-150, BYW81-200 (the design review suggests the next one).
const std::vector<RectifierRatings>& OutputRectifierParts();
// D1 of the clamp, BYT11-600.
const RectifierRatings& ClampDiodePart();

// The input parts of the component list and the loss budget's model of them.
// BR1, a 400 V 1 A bridge: about 1 V per diode at its rated current.
inline constexpr double BridgeDiodeDrop = 1.0; // V
// R1, the 22 ohm inrush NTC: a disc of the usual B constant and dissipation
// constant in still air (this program's model values).
inline constexpr double InrushNtcCold = 22;           // ohm at 25 degC
inline constexpr double InrushNtcB = 2800;            // K
inline constexpr double InrushNtcDissipation = 0.012; // W/K
// C2: an aluminium electrolytic of dissipation factor 0.15 at 100 Hz (the
// usual limit for 400 V parts); at the switching frequency its ESR is about
// a third of that (model value).
inline constexpr double InputCapacitorLossFactor = 0.15;
inline constexpr double InputCapacitorHighFrequencyShare = 0.3;

// Soft-start field shown for variants 4 to 7 only.
bool VariantHasSoftStart(int circuitVariant);

// Base name of the schematic drawing of a variant ("n100rpri"), empty outside 0..11.
std::string SchematicBaseName(int circuitVariant);

inline constexpr int CoreListSize = 12;

// The CmbTipoFerr list; the first five characters of an entry are the core name.
const std::array<std::string, CoreListSize>& CoreListEntries();

// Position of the first entry equal to the text, or CoreListSize when none is.
int CoreIndexOf(std::string_view coreText);

// Effective core area (cm2) by list position; a position past the list
// (a text that is not an entry) uses the U25 area of 1 cm2.
double CoreEffectiveArea(int coreIndex);

// Core suggested for the output power text: 10..20 W the E20 (index 0),
// 21..50 W the U20 (3), 51..100 W the RM12 (6), anything else (also an
// unreadable text) the E30 (9).
int SuggestedCoreIndex(std::string_view outputPowerText, const NumberLocale& locale);

// Ferrite grade on every change of the switching frequency: "3C85" for
// 80001..500000 Hz, "3C80" for 10000..80000 Hz, else "" (an unreadable text counts as 0).
std::string GradeForFrequency(std::string_view switchingFrequencyText, const NumberLocale& locale);

// The shorter rule of the option clicks and the identification Continue,
// used only when the frequency field is filled in: "3C85" above 80000 Hz, else "3C80".
std::string GradeForFrequencyShort(std::string_view switchingFrequencyText,
                                   const NumberLocale& locale);

// The E12 series from 0.1 to 820000, written out: the binary products of the
// base values and the decades miss the decimal values (10 * 0.47 is not 4.7),
// and a value equal to a standard one must map onto it. The clamp parts and
// the compensation network both round onto it.
inline constexpr std::array<double, 84> E12Series = {
    0.1,    0.12,   0.15,   0.18,   0.22,   0.27,   0.33,   0.39,   0.47,   0.56,   0.68,   0.82,
    1,      1.2,    1.5,    1.8,    2.2,    2.7,    3.3,    3.9,    4.7,    5.6,    6.8,    8.2,
    10,     12,     15,     18,     22,     27,     33,     39,     47,     56,     68,     82,
    100,    120,    150,    180,    220,    270,    330,    390,    470,    560,    680,    820,
    1000,   1200,   1500,   1800,   2200,   2700,   3300,   3900,   4700,   5600,   6800,   8200,
    10000,  12000,  15000,  18000,  22000,  27000,  33000,  39000,  47000,  56000,  68000,  82000,
    100000, 120000, 150000, 180000, 220000, 270000, 330000, 390000, 470000, 560000, 680000, 820000,
};

} // namespace norix
