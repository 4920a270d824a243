#include "designcheck.h"

#include "catalogue.h"
#include "compensation.h"
#include "losses.h"
#include "stabilityinputs.h"
#include "transformer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace norix {

namespace {

// The conduction boundary: on-time plus reset time equal to the period.
// Within 5 % of it the mode depends on tolerances of Lp, the bus and the load.
constexpr double ModeBoundaryBand = 0.05;
// Ferrite: stay below 80 % of the hot saturation flux density; inductance
// falls steeply as the core nears saturation.
constexpr double FluxDerating = 0.8;
// Electrolytic capacitors: ripple current up to 80 % of the rating leaves
// room for the rating's fall with temperature.
constexpr double RippleDerating = 0.8;
// Bulk capacitor: the peak bus within 95 % of the rated voltage leaves room
// for mains surges.
constexpr double BulkDerating = 0.95;
// Rounded turns: the clamp, duty cycle and drain voltage were sized for the
// typed Vor; a reflected voltage 5 % away or a duty cycle 0.05 away means
// the design should be run again with the rounded turns.
constexpr double ReflectedTolerance = 0.05;
constexpr double DutyTolerance = 0.05;
// A Zener clamp well above the reflected voltage resets the leakage quickly;
// 1.5 times Vor is the usual choice.
constexpr double ZenerOverReflected = 1.5;
constexpr double OutputRectifierDrop = 0.7; // V, as the transformer step
// The true RMS current may exceed the result page's by 10 % before the
// copper and the conduction loss sized on the page's value are in question.
constexpr double RmsAboveShown = 1.1;
// Rectifiers: the reverse voltage within 80 % of VRRM leaves room for the
// ringing of the secondary's leakage, which the estimate does not include.
constexpr double RectifierDerating = 0.8;
// Average-current parts (rectifiers, the bridge) within 80 % of the rating.
constexpr double CurrentDerating = 0.8;
// The suppressor and the resistors of the clamp at half their power rating.
constexpr double PowerDerating = 0.5;
// The optocoupler's LED and the TL431's cathode within 80 % of the rating.
constexpr double FeedbackDerating = 0.8;
constexpr double ShuntVoltageDerating = 0.9;
// The secondary regulation with POT1 sets the LED's voltage with the Zener
// Dx = (Vout - 0.6) - 1.2; POT1 is set to 600 ohm.
constexpr double Pot1Setting = 600;     // ohm
constexpr double DxBelowOutput = 1.8;   // V
constexpr double ZenerTolerance = 0.05; // of Dx, the 1N53xxB's
// Loop: a gain margin of 6 dB and a phase margin of 45 degrees are the usual
// minimums for a loop whose gain and poles move with load, mains and parts.
constexpr double GainMarginMinimum = 6;   // dB
constexpr double PhaseMarginMinimum = 45; // degrees

// The digits printf gives with the same precision ("%.0f", "%.4g"), without
// its format parsing and locale.
std::string written(double value, std::chars_format form, int precision) {
    char buffer[64];
    return std::string(buffer,
                       std::to_chars(buffer, buffer + sizeof buffer, value, form, precision).ptr);
}

std::string text(double value) {
    return CheckNumberText(value);
}

std::string trimmed(const std::string& value) {
    const auto first = value.find_first_not_of(' ');
    const auto last = value.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
}

// Fail above the limit, warning above `share` of it.
Verdict graded(double value, double limit, double share) {
    if (value > limit)
        return Verdict::Fail;
    if (value > share * limit)
        return Verdict::Warning;
    return Verdict::Pass;
}

const char* modeName(const FlybackWaveforms& w) {
    return w.continuous ? "continuous" : "discontinuous";
}

// The E12 value of a nF or kohm figure as the component list writes it.
std::string partValue(double value) {
    return text(value);
}

class Checker {
public:
    Checker(const DesignSpec& spec, const DesignEngine& engine, const FittedParts& fitted)
        : spec(spec), state(engine.state()), result(engine.result()), view(engine.view()),
          locale(engine.locale()), device(RatingsFor(state.Device)),
          rcd(IsRcdClampText(spec.DeviceText)), fitted(fitted), engine(engine) {}

    std::optional<double> number(std::string_view value) const {
        if (IsEmptyEntry(value))
            return std::nullopt;
        const auto read = TryToNumber(value, locale);
        if (!read || !std::isfinite(*read))
            return std::nullopt;
        return read;
    }

    void add(const char* id, const char* group, const char* name, double value, double limit,
             const char* unit, Verdict verdict, std::string message, std::string suggestion = {}) {
        if (!std::isfinite(value) || !std::isfinite(limit))
            return;
        out.items.push_back({id, group, name, value, limit, unit, verdict, std::move(message),
                             std::move(suggestion)});
    }

    void estimate();

    void busMinimum();
    void pagePeakCurrent();
    void drainVoltage();
    void truePeakCurrent();
    void dutyCycle();
    void primaryRms();
    void drainPeak();
    void clamp();
    void zener();
    void operatingMode();
    void fluxDensity();
    void fluxAtCurrentLimit();
    void roundedTurns();
    void rectifier();
    void outputRipple();
    void feedback(const CompensationResult& components);
    void inputSide();
    void inputCapacitor();
    void holdUp();
    void loop(const CompensationOutcome& outcome, const CompensationResult& components);
    void efficiency();

    // The construction sheet's transformer, built once for the checks that
    // read its whole turns and its losses.
    const TransformerConstruction& transformer() {
        if (!wound)
            wound = BuildTransformer(spec, engine);
        return *wound;
    }

    const DesignSpec& spec;
    const EngineState& state;
    const DesignResult& result;
    const ResultView& view;
    const NumberLocale& locale;
    const DeviceRatings& device;
    const bool rcd;
    const FittedParts& fitted;
    const DesignEngine& engine;
    DesignCheck out;
    ReviewEstimates& e = out.estimates;
    std::optional<TransformerConstruction> wound;
};

// The clamp parts as fitted: the list's standard C10 and Rx unless others
// are given.
std::optional<RcdClampParts> clampParts(const Checker& c) {
    const double cssn = c.fitted.c10Nf.value_or(c.state.Cssn);     // nF
    const double rssn = c.fitted.rxKiloohm.value_or(c.state.Rssn); // kohm
    if (!(cssn > 0) || !(rssn > 0) || !std::isfinite(cssn) || !std::isfinite(rssn))
        return std::nullopt;
    return RcdClampParts{cssn * 1e-9, rssn * 1e3};
}

// The breakdown voltage of the listed D4: the reflected voltage plus the
// clamp's Vz above it, as the result page shows it.
double zenerBreakdown(const Checker& c) {
    if (c.fitted.zenerVolts)
        return *c.fitted.zenerVolts;
    return c.state.Vreflected + c.state.Vz;
}

void Checker::estimate() {
    e.stage = StageOfDesign(spec, engine);
    if (!e.stage)
        return;
    const FlybackStage& stage = *e.stage;
    const auto voltMax = number(spec.VoltMax);
    if (state.Vmin > 0)
        e.lowestMains = EstimateWaveforms(stage, state.Vmin);
    if (voltMax && *voltMax > 0) {
        e.highestBusPeak = std::sqrt(2.0) * *voltMax;
        e.highestMains = EstimateWaveforms(stage, e.highestBusPeak);
    }
    if (e.highestMains) {
        const double bus = e.highestBusPeak;
        const double current = e.highestMains->primaryPeak;
        const double limit = DrainDerating * DrainVoltageRating;
        if (rcd) {
            if (const auto parts = clampParts(*this))
                e.rcdClamp = EstimateRcdClamp(stage, *parts, bus, current);
            e.rcdSuggestion = SuggestRcdClamp(stage, bus, current, limit,
                                              state.Cssn > 0 ? state.Cssn * 1e-9 : 0.15e-9);
        } else {
            e.zenerClamp = EstimateZenerClamp(stage, zenerBreakdown(*this), bus, current);
            e.zenerSuggestion = SuggestZenerClamp(stage, bus, current, limit);
        }
    }
    const auto voltMin = number(spec.VoltMin);
    const double lineFrequency = Hertz(state.LineFrequency);
    if (voltMin && lineFrequency > 0 && state.C2Shown > 0)
        e.input = EstimateInputStage(*voltMin, lineFrequency, state.C2Shown, stage.inputPower());
    if (state.C2Effective > 0 && state.Vmin > 0)
        e.holdUpTime =
            HoldUpTime(state.C2Effective, state.Vmin, MinimumBusVoltage, stage.inputPower());
}

// --- The limits the result pages flag, decided exactly as the pages do -----

void Checker::busMinimum() {
    if (state.Vmin == 0 && result.Vmin.empty())
        return;
    const bool low = view.vminRed;
    add("bus-minimum", "Device", "Minimum bus voltage (result page)", state.Vmin, MinimumBusVoltage,
        "V", low ? Verdict::Fail : Verdict::Pass,
        low ? "The bus falls to " + text(state.Vmin) + " V at the lowest mains, below the " +
                  text(MinimumBusVoltage) + " V the " + std::string(device.name) +
                  " needs: fit a larger C2 or lower the input ripple."
            : "The bus valley of " + text(state.Vmin) + " V at the lowest mains stays above the " +
                  text(MinimumBusVoltage) + " V the " + std::string(device.name) + " needs.");
}

void Checker::pagePeakCurrent() {
    const auto ipeak = number(state.IpeakText);
    if (!ipeak)
        return;
    const double limit = device.peakCurrentLimit;
    const bool high = view.ipeakRed;
    add("peak-current", "Device", "Peak current (result page)", *ipeak, limit, "A",
        high ? Verdict::Fail : Verdict::Pass,
        high ? "The result page's peak current of " + text(*ipeak) + " A is above the " +
                   text(limit) + " A current limit of the " + std::string(device.name) +
                   ": the output cannot reach its power; choose the larger device or a higher Vor."
             : "The result page's peak current of " + text(*ipeak) + " A is within the " +
                   text(limit) + " A current limit of the " + std::string(device.name) + ".");
}

void Checker::drainVoltage() {
    if (state.Vdrain <= 0)
        return;
    const double rating = DrainVoltageRating;
    Verdict verdict = Verdict::Pass;
    std::string message;
    if (view.vdrainRed) {
        verdict = Verdict::Fail;
        message = "The result page's drain voltage of " + text(state.Vdrain) + " V is above the " +
                  text(rating) + " V rating of the device.";
    } else if (state.Vdrain > DrainDerating * rating) {
        verdict = Verdict::Warning;
        message = "The result page's drain voltage of " + text(state.Vdrain) +
                  " V is within 10 % of the " + text(rating) +
                  " V rating: the clamp's tolerances and spikes have little room.";
    } else {
        message = "The result page's drain voltage of " + text(state.Vdrain) +
                  " V is more than 10 % below the " + text(rating) + " V rating.";
    }
    add("drain", "Device", "Drain voltage (result page)", state.Vdrain, rating, "V", verdict,
        std::move(message));
}

// --- The true waveforms ----------------------------------------------------

void Checker::truePeakCurrent() {
    if (!e.lowestMains)
        return;
    const FlybackWaveforms& low = *e.lowestMains;
    const double limit = device.peakCurrentLimit;
    // The current limit may trip this much below its nominal value.
    const double lowestLimitShare = 1 - device.currentLimitTolerance;
    const Verdict verdict = graded(low.primaryPeak, limit, lowestLimitShare);
    std::string message = "At the lowest mains the stage runs " + std::string(modeName(low)) +
                          " and IC1 switches " + text(low.primaryPeak) + " A at its peak";
    if (e.highestMains)
        message += " (" + text(e.highestMains->primaryPeak) + " A at the highest mains)";
    if (const auto shown = number(state.IpeakText))
        message += " against the result page's " + text(*shown) + " A";
    if (verdict == Verdict::Fail)
        message += ", above the " + text(limit) + " A current limit of the " +
                   std::string(device.name) + ": choose the larger device or raise Lp.";
    else if (verdict == Verdict::Warning)
        message += ", within the " +
                   written(100 * device.currentLimitTolerance, std::chars_format::fixed, 0) +
                   " % tolerance of the " + text(limit) +
                   " A current limit: the output may fall short of its power.";
    else
        message += ".";
    add("peak-current-true", "Device", "Peak current, true waveform", low.primaryPeak, limit, "A",
        verdict, std::move(message));
}

void Checker::dutyCycle() {
    if (!e.lowestMains)
        return;
    const double duty = e.lowestMains->dutyCycle;
    const double limit = device.maximumDutyCycle;
    const bool above = duty > limit;
    add("duty", "Device", "Duty cycle at the lowest mains", duty, limit, "",
        above ? Verdict::Fail : Verdict::Pass,
        "At the lowest mains IC1 is on for " + text(duty) + " of the period" +
            (above ? ", more than the " + text(limit) + " the " + std::string(device.name) +
                         " allows: lower Vor or raise the minimum bus."
                   : ", within the " + text(limit) + " the " + std::string(device.name) +
                         " allows."));
}

void Checker::primaryRms() {
    if (!e.lowestMains)
        return;
    const auto shown = number(result.Iprms);
    if (!shown || *shown <= 0)
        return;
    const double rms = e.lowestMains->primaryRms;
    const bool above = rms > RmsAboveShown * *shown;
    std::string message = "The primary carries " + text(rms) + " A RMS at the lowest mains";
    if (e.highestMains)
        message += " and " + text(e.highestMains->primaryRms) + " A at the highest";
    message += above ? ", more than 10 % above the result page's " + text(*shown) +
                           " A: size TR1's primary wire and IC1's conduction loss for " +
                           text(rms) + " A."
                     : ", within 10 % of the result page's " + text(*shown) + " A.";
    add("primary-rms", "Transformer", "Primary RMS current, true waveform", rms, *shown, "A",
        above ? Verdict::Warning : Verdict::Pass, std::move(message));
}

// --- The clamp -------------------------------------------------------------

void Checker::drainPeak() {
    const double rating = DrainVoltageRating;
    const double derated = DrainDerating * rating;
    if (rcd && e.rcdClamp) {
        const RcdClampEstimate& c = *e.rcdClamp;
        const Verdict verdict = graded(c.drainPeak, rating, DrainDerating);
        std::string message = "At the highest mains C10 swings from " + text(c.clampValley) +
                              " to " + text(c.clampPeak) + " V above the " + text(c.busVoltage) +
                              " V bus, so the drain peaks at " + text(c.drainPeak) + " V";
        message += verdict == Verdict::Fail      ? ", above the " + text(rating) + " V rating."
                   : verdict == Verdict::Warning ? ", above the derated " + text(derated) + " V."
                                                 : ", within the derated " + text(derated) + " V.";
        std::string suggestion;
        if (verdict != Verdict::Pass) {
            if (const auto& s = e.rcdSuggestion)
                suggestion = "C10 " + partValue(s->parts.c10 * 1e9) + " nF and Rx " +
                             partValue(s->parts.rx / 1000) + " kohm, " + text(s->resistorRating) +
                             " W: the drain peaks at " + text(s->estimate.drainPeak) +
                             " V and Rx dissipates " + text(s->estimate.power) + " W.";
            else
                suggestion = "No C10 and Rx keep the drain within " + text(derated) +
                             " V at this Vor: lower Vor below " +
                             text((derated - c.busVoltage) / ClampAboveReflected) + " V.";
        }
        add("drain-peak", "Clamp", "Drain peak, clamp energy balance", c.drainPeak, rating, "V",
            verdict, std::move(message), std::move(suggestion));
        return;
    }
    if (!rcd && e.zenerClamp) {
        const ZenerClampEstimate& z = *e.zenerClamp;
        const Verdict verdict = graded(z.drainPeak, rating, DrainDerating);
        std::string message = "At the highest mains the " + text(z.breakdown) +
                              " V suppressor D4 rises " + text(z.rise) + " V at " +
                              text(z.peakCurrent) + " A, so the drain peaks at " +
                              text(z.drainPeak) + " V";
        message += verdict == Verdict::Fail      ? ", above the " + text(rating) + " V rating."
                   : verdict == Verdict::Warning ? ", above the derated " + text(derated) + " V."
                                                 : ", within the derated " + text(derated) + " V.";
        std::string suggestion;
        if (verdict != Verdict::Pass) {
            if (const auto& s = e.zenerSuggestion)
                suggestion = "D4 " + std::string(ZenerClampSeries().name) + text(s->breakdown) +
                             "A: the drain peaks at " + text(s->drainPeak) + " V and D4 takes " +
                             text(s->power) + " W.";
            else
                suggestion = "No suppressor keeps the drain within " + text(derated) +
                             " V at this Vor: lower Vor below " +
                             text((derated - z.busVoltage) / ClampAboveReflected) + " V.";
        }
        add("drain-peak", "Clamp", "Drain peak, suppressor at its current", z.drainPeak, rating,
            "V", verdict, std::move(message), std::move(suggestion));
    }
}

void Checker::clamp() {
    if (!rcd)
        return;
    const auto parts = clampParts(*this);
    if (!parts || state.Vreflected <= 0)
        return;
    const double vreflected = state.Vreflected;
    const double rx = parts->rx;
    const double c10 = parts->c10;
    const std::string rxText = text(rx / 1000);

    if (state.Prx > 0 && e.rcdClamp) {
        const double prx = state.Prx;
        const double power = e.rcdClamp->power;
        const bool above = power > prx;
        std::string suggestion;
        if (above) {
            for (double rating : {0.25, 0.5, 1.0, 2.0, 3.0, 5.0, 7.0, 10.0, 15.0, 25.0}) {
                suggestion = "Rx rated " + text(rating) + " W.";
                if (PowerDerating * rating >= power)
                    break;
            }
        }
        add("clamp-power", "Clamp", "Clamp resistor Rx power", power, prx, "W",
            above ? Verdict::Warning : Verdict::Pass,
            "With the magnetising share of the clamp energy the " + rxText +
                " kohm Rx dissipates " + text(power) + " W at the highest mains" +
                (above ? ", more than the " + text(prx) +
                             " W of the result page: rate it for twice that."
                       : ", within the " + text(prx) + " W of the result page."),
            std::move(suggestion));
    }

    // The clamp capacitor discharges through Rx with the time constant
    // Rx C10; within one period it falls to top * exp(-T / (Rx C10)).
    const double top = e.rcdClamp ? e.rcdClamp->clampPeak : vreflected + state.Vclamp;
    const double tau = rx * c10;
    const double bottom = top * std::exp(-state.Tsw / tau);
    Verdict verdict = Verdict::Pass;
    std::string message;
    if (tau < state.Tsw) {
        verdict = Verdict::Fail;
        message = "Rx C10 is " + text(tau * 1e6) + " us, shorter than the " +
                  text(state.Tsw * 1e6) + " us period: C10 empties every period.";
    } else if (bottom < vreflected) {
        verdict = Verdict::Warning;
        message = "With Rx C10 of " + text(tau * 1e6) + " us C10 falls to " + text(bottom) +
                  " V within a period, below the reflected " + text(vreflected) +
                  " V, so the clamp also absorbs energy meant for the output.";
    } else {
        message = "With Rx C10 of " + text(tau * 1e6) + " us C10 stays above the reflected " +
                  text(vreflected) + " V through the period.";
    }
    add("clamp-rc", "Clamp", "Clamp time constant Rx C10", tau * 1e6, state.Tsw * 1e6, "us",
        verdict, std::move(message));
}

void Checker::zener() {
    if (rcd)
        return;
    const double vreflected = state.Vreflected;
    if (vreflected <= 0 || state.Vz == 0)
        return;
    // D4 sits across the primary with D1: it must break down well above the
    // reflected voltage, or it takes the output's energy.
    const double breakdown = zenerBreakdown(*this);
    Verdict verdict = Verdict::Pass;
    std::string message;
    if (breakdown <= vreflected) {
        verdict = Verdict::Fail;
        message = "The Zener D4 of " + text(breakdown) +
                  " V is not above the reflected voltage of " + text(vreflected) +
                  " V: it conducts during the whole reset.";
    } else if (breakdown < ZenerOverReflected * vreflected) {
        verdict = Verdict::Warning;
        message = "The Zener D4 of " + text(breakdown) +
                  " V is less than 1.5 times the reflected voltage of " + text(vreflected) +
                  " V: the leakage resets slowly and D4 takes much of its energy twice over.";
    } else {
        message = "The Zener D4 of " + text(breakdown) +
                  " V is well above the reflected voltage of " + text(vreflected) + " V.";
    }
    add("zener", "Clamp", "Zener clamp voltage", breakdown, ZenerOverReflected * vreflected, "V",
        verdict, std::move(message));

    if (e.zenerClamp) {
        const SuppressorSeries& series = ZenerClampSeries();
        const double power = e.zenerClamp->power;
        const Verdict powerVerdict = graded(power, series.steadyPower, PowerDerating);
        add("zener-power", "Clamp", "Zener clamp D4 power", power, series.steadyPower, "W",
            powerVerdict,
            "D4 takes " + text(power) + " W at the highest mains" +
                (powerVerdict == Verdict::Fail
                     ? ", more than the " + text(series.steadyPower) + " W a " +
                           std::string(series.name) +
                           " suppressor dissipates: use a BZW50 or an RCD clamp."
                 : powerVerdict == Verdict::Warning
                     ? ", more than half the " + text(series.steadyPower) + " W a " +
                           std::string(series.name) + " suppressor dissipates: give it copper."
                     : ", well within the " + text(series.steadyPower) + " W a " +
                           std::string(series.name) + " suppressor dissipates."));
    }
}

// --- The transformer -------------------------------------------------------

// The stage at the minimum bus as the waveform pages take it: the share of
// the period that the discontinuous on-time reaching IpeakDcm and its reset
// at the reflected voltage fill.
void Checker::operatingMode() {
    if (state.Vmin <= 0 || state.Vreflected <= 0 || state.Tsw <= 0)
        return;
    const auto ratio =
        ConverterAt(state.Vmin, state, number(spec.OutPw), number(spec.Effi)).modeRatio;
    if (!ratio)
        return;
    const double sum = *ratio;
    const bool continuous = sum > ConductionBoundary;
    const bool pagesContinuous = state.OpmodeContinuous;
    const bool nearBoundary = std::fabs(sum - ConductionBoundary) < ModeBoundaryBand;
    std::string message = "At the minimum bus of " + text(state.Vmin) +
                          " V the on-time and reset time fill " + text(100 * sum) +
                          " % of the period: " + (continuous ? "continuous" : "discontinuous") +
                          (nearBoundary ? ", within 5 % of the boundary" : "");
    if (continuous != pagesContinuous)
        message +=
            std::string(", while the pages show ") +
            (pagesContinuous ? "CONTINUOUS" : "DISCONTINUOUS") +
            (spec.TransformerDesign ? " (they count a designed transformer continuous above " +
                                          text(100 * DesignedContinuousThreshold) + " %)"
                                    : std::string());
    message += ".";
    add("mode", "Transformer", "Operating mode at minimum bus", 100 * sum, 100, "%",
        nearBoundary || continuous != pagesContinuous ? Verdict::Warning : Verdict::Pass,
        std::move(message));
}

// B = L I / (N Ae), the textbook peak flux of a gapped inductor; with Lp in
// H, I in A and Ae in cm2 the factor 1e8 gives gauss.
void Checker::fluxDensity() {
    if (!spec.TransformerDesign)
        return;
    const auto np = number(result.Np);
    const auto ae = number(result.Ae);
    if (!np || !ae || *np <= 0 || *ae <= 0 || state.Lp <= 0 || !e.lowestMains)
        return;
    const double ipeak = e.lowestMains->primaryPeak;
    const double flux = state.Lp * 1e-6 * ipeak * 1e8 / (*np * *ae);
    const std::string grade = trimmed(spec.Grade);
    const FerriteGrade* known = FindFerriteGrade(grade);
    if (!known) {
        add("flux", "Transformer", "Peak flux density", flux, 0, "G", Verdict::Warning,
            "The peak flux density is " + text(flux) + " G, but the grade \"" + grade +
                "\" is not in the catalogue, so its saturation is unknown.");
        return;
    }
    const double saturation = known->saturationHot;
    Verdict verdict = Verdict::Pass;
    std::string message;
    if (flux >= saturation) {
        verdict = Verdict::Fail;
        message = "At the true peak current the flux density of " + text(flux) + " G saturates " +
                  grade + " (" + text(saturation) + " G at 100 degC).";
    } else if (flux > FluxDerating * saturation) {
        verdict = Verdict::Warning;
        message = "At the true peak current the flux density of " + text(flux) +
                  " G is above 80 % of the " + text(saturation) + " G at which " + grade +
                  " saturates at 100 degC.";
    } else {
        message = "At the true peak current the flux density of " + text(flux) +
                  " G stays below 80 % of the " + text(saturation) + " G at which " + grade +
                  " saturates at 100 degC.";
    }
    add("flux", "Transformer", "Peak flux density", flux, saturation, "G", verdict,
        std::move(message));
}

// At start-up and in overload the switch runs at its current limit, and the
// core must not saturate there, or the current rises unchecked before the
// limit can act.
void Checker::fluxAtCurrentLimit() {
    if (!spec.TransformerDesign)
        return;
    const auto np = number(result.Np);
    const auto ae = number(result.Ae);
    const FerriteGrade* known = FindFerriteGrade(trimmed(spec.Grade));
    if (!np || !ae || *np <= 0 || *ae <= 0 || state.Lp <= 0 || !known)
        return;
    const double limit = device.peakCurrentLimit;
    const double flux = state.Lp * 1e-6 * limit * 1e8 / (*np * *ae);
    const double saturation = known->saturationHot;
    const Verdict verdict = flux >= saturation                 ? Verdict::Fail
                            : flux > FluxDerating * saturation ? Verdict::Warning
                                                               : Verdict::Pass;
    // Turns for the limit within the derated flux: B falls as 1/N and Lp
    // stays with a gap widened for the same inductance.
    const double turns =
        std::ceil(state.Lp * 1e-6 * limit * 1e8 / (FluxDerating * saturation * *ae));
    std::string message = "At the " + text(limit) + " A current limit of the " +
                          std::string(device.name) + " TR1's core reaches " + text(flux) + " G";
    message += verdict == Verdict::Fail
                   ? ", above the " + text(saturation) + " G at which " + std::string(known->name) +
                         " saturates at 100 degC: in overload the current runs away."
               : verdict == Verdict::Warning
                   ? ", above 80 % of the " + text(saturation) + " G at which " +
                         std::string(known->name) + " saturates at 100 degC."
                   : ", below 80 % of the " + text(saturation) + " G at which " +
                         std::string(known->name) + " saturates at 100 degC.";
    add("flux-limit", "Transformer", "Peak flux density at the current limit", flux, saturation,
        "G", verdict, std::move(message),
        verdict == Verdict::Pass
            ? std::string()
            : "Np " + text(turns) + " turns with the gap widened for the same Lp, or a core of " +
                  text(*ae * turns / *np) + " cm2 at " + text(*np) + " turns" +
                  (device.device == Device::Norix100 && limit > Norix50Ratings().peakCurrentLimit &&
                           state.Lp * 1e-6 * Norix50Ratings().peakCurrentLimit * 1e8 /
                                   (*np * *ae) <=
                               FluxDerating * saturation &&
                           e.lowestMains &&
                           e.lowestMains->primaryPeak <=
                               (1 - Norix50Ratings().currentLimitTolerance) *
                                   Norix50Ratings().peakCurrentLimit
                       ? ", or the Norix50, whose 1.5 A limit the core takes."
                       : "."));
}

// Whole turns: the secondary rounded to the nearest whole number (at least
// one) gives the reflected voltage (Vout + 0.7) Np / Ns and, at the shown
// minimum bus, the duty cycle Vor / (Vor + Vmin - Vdson) of the operating point.
void Checker::roundedTurns() {
    if (!spec.TransformerDesign)
        return;
    const auto np = number(result.Np);
    const auto ns = number(result.Ns);
    const auto volts = number(spec.OutVol);
    const auto vor = number(spec.Vor);
    const auto vmin = number(result.Vmin);
    const auto vdson = number(spec.Vdson);
    const auto dmax = number(result.Dmax);
    if (!np || !ns || !volts || !vor || !vmin || !vdson || !dmax || *ns <= 0 || *vor <= 0)
        return;
    // The whole turns the transformer construction sheet winds.
    const TransformerConstruction& wound = transformer();
    if (wound.np <= 0 || wound.ns <= 0)
        return;
    const double reflected = (*volts + OutputRectifierDrop) * wound.np / wound.ns;
    const double clampVoltage = rcd ? state.Vclamp : state.Vz;
    const double highestReflected = DrainVoltageRating - state.VmaxDc - clampVoltage;
    const std::string turns = text(wound.np) + ":" + text(wound.ns);

    Verdict verdict = Verdict::Pass;
    std::string message = "With " + turns + " whole turns the reflected voltage is " +
                          text(reflected) + " V against the " + text(*vor) + " V designed for";
    if (reflected > highestReflected) {
        verdict = Verdict::Fail;
        message += ", which lifts the drain above the " + text(DrainVoltageRating) + " V rating.";
    } else if (std::fabs(reflected - *vor) > ReflectedTolerance * *vor) {
        verdict = Verdict::Warning;
        message +=
            ": more than 5 % off, so run the design again with Vor " + text(reflected) + " V.";
    } else {
        message += ", within 5 %.";
    }
    add("turns-reflected", "Transformer", "Reflected voltage with whole turns", reflected,
        highestReflected, "V", verdict, std::move(message));

    const double duty = reflected / (reflected + *vmin - *vdson);
    const bool off = std::fabs(duty - *dmax) > DutyTolerance;
    add("turns-duty", "Transformer", "Duty cycle with whole turns", duty, *dmax, "",
        off ? Verdict::Warning : Verdict::Pass,
        "With " + turns + " whole turns the duty cycle at the minimum bus is " + text(duty) +
            (off ? ", more than 0.05 away from the " + text(*dmax) + " the design uses."
                 : ", within 0.05 of the " + text(*dmax) + " the design uses."));
}

// --- The output ------------------------------------------------------------

// D2 blocks the output voltage plus the bus reflected to the secondary while
// IC1 is on: VR = Vout + Vbus Ns / Np, highest at the bus peak.
void Checker::rectifier() {
    const auto volts = number(spec.OutVol);
    const auto power = number(spec.OutPw);
    if (!volts || !power || *volts <= 0 || state.NpNs <= 0 || e.highestBusPeak <= 0)
        return;
    const RectifierRatings* part = &OutputRectifierFor(*volts);
    if (fitted.rectifier)
        for (const RectifierRatings& candidate : OutputRectifierParts())
            if (candidate.name == *fitted.rectifier)
                part = &candidate;
    const double reverse = *volts + e.highestBusPeak / state.NpNs;
    const Verdict verdict = graded(reverse, part->reverseVoltage, RectifierDerating);
    std::string suggestion;
    if (verdict != Verdict::Pass) {
        for (const RectifierRatings& candidate : OutputRectifierParts())
            if (RectifierDerating * candidate.reverseVoltage >= reverse) {
                suggestion = "D2 " + std::string(candidate.name) + " (" +
                             text(candidate.reverseVoltage) + " V).";
                break;
            }
        if (suggestion.empty())
            suggestion = "D2 rated " + text(std::ceil(reverse / RectifierDerating / 50) * 50) +
                         " V or more: no rectifier of the list reaches it.";
    }
    add("rectifier-voltage", "Output", "Output rectifier D2 reverse voltage", reverse,
        part->reverseVoltage, "V", verdict,
        "At the highest mains D2 blocks " + text(reverse) + " V, " +
            (verdict == Verdict::Fail      ? "above the "
             : verdict == Verdict::Warning ? "more than 80 % of the "
                                           : "within 80 % of the ") +
            text(part->reverseVoltage) + " V of the " + std::string(part->name) + ".",
        std::move(suggestion));

    const double current = *power / *volts;
    const Verdict currentVerdict = graded(current, part->averageCurrent, CurrentDerating);
    add("rectifier-current", "Output", "Output rectifier D2 current", current, part->averageCurrent,
        "A", currentVerdict,
        "D2 carries the " + text(current) + " A output current, " +
            (currentVerdict == Verdict::Fail      ? "above the "
             : currentVerdict == Verdict::Warning ? "more than 80 % of the "
                                                  : "within 80 % of the ") +
            text(part->averageCurrent) + " A of the " + std::string(part->name) + ".");
}

// The output capacitor carries the secondary current less its mean, the
// load current: I_ripple = sqrt(Isrms^2 - Iout^2) (textbook), at the
// lowest mains where the secondary's RMS current is highest.
void Checker::outputRipple() {
    const auto power = number(spec.OutPw);
    const auto volts = number(spec.OutVol);
    if (!e.lowestMains || !power || !volts || *volts <= 0 || state.C7 <= 0)
        return;
    const double isrms = e.lowestMains->secondaryRms;
    const double load = *power / *volts;
    const double ripple = std::sqrt(std::max(0.0, isrms * isrms - load * load));
    const double rating = OutputCapacitorRippleRatingPer1000uF * state.C7 / 1000;
    Verdict verdict = Verdict::Pass;
    const char* verb = "within 80 % of";
    if (ripple > rating) {
        verdict = Verdict::Fail;
        verb = "above";
    } else if (ripple > RippleDerating * rating) {
        verdict = Verdict::Warning;
        verb = "above 80 % of";
    }
    add("output-ripple", "Output", "Output capacitor C7 ripple current", ripple, rating, "A",
        verdict,
        "At nominal power C7 carries " + text(ripple) + " A RMS, " + verb + " the " + text(rating) +
            " A its " + text(state.C7) + " uF are rated for.");
}

// --- The feedback path -----------------------------------------------------

// With the TL431 (variants 4 to 7), R6 feeds the LED of ISO1 from the
// output and R8 sits across the LED. When the output is low the TL431 is
// off and its cathode rises to the output voltage; when the loop saturates
// the other way the TL431 sinks all it can, its cathode at about its
// reference, and R6 alone limits the LED's current:
// I_LED = (Vout - VF - Vka) / R6 - VF / R8.
void Checker::feedback(const CompensationResult& components) {
    const auto volts = number(spec.OutVol);
    if (!volts || spec.RegulationType != Regulation::Secondary)
        return;
    const int variant = spec.CircuitVariant;
    const OptocouplerPart& opto = Optocoupler();
    if (VariantHasSoftStart(variant)) {
        const ShuntReferencePart& tl = ShuntReference();
        const Verdict verdict = graded(*volts, tl.cathodeVoltageMax, ShuntVoltageDerating);
        add("tl431-voltage", "Feedback", "TL431 IC2 cathode voltage", *volts, tl.cathodeVoltageMax,
            "V", verdict,
            "While the output is below regulation IC2 is off and its cathode rises to the " +
                text(*volts) + " V output, " +
                (verdict == Verdict::Fail      ? "above the "
                 : verdict == Verdict::Warning ? "within 10 % of the "
                                               : "within the ") +
                text(tl.cathodeVoltageMax) + " V of the " + std::string(tl.name) +
                (verdict == Verdict::Fail ? ": feed IC2 and the LED from a Zener-dropped supply "
                                            "below 30 V."
                                          : "."));
        const double r6 = components.R6;
        const double r8 = components.R8;
        if (r6 > 0 && r8 > 0) {
            const double shunt = (*volts - opto.ledForwardVoltage - tl.cathodeVoltageMin) / r6;
            const double led = shunt - opto.ledForwardVoltage / r8;
            if (led > 0) {
                const Verdict ledVerdict = graded(led, opto.ledCurrentMax, FeedbackDerating);
                const double r6Needed =
                    (*volts - opto.ledForwardVoltage - tl.cathodeVoltageMin) /
                    (FeedbackDerating * opto.ledCurrentMax + opto.ledForwardVoltage / r8);
                std::string suggestion;
                if (ledVerdict != Verdict::Pass)
                    for (double value : E12Series)
                        if (value >= r6Needed) {
                            suggestion = "R6 " + text(value) +
                                         " ohm or more, with C5 and Cx "
                                         "computed again for it.";
                            break;
                        }
                add("opto-current", "Feedback", "Optocoupler ISO1 LED current at saturation",
                    led * 1000, opto.ledCurrentMax * 1000, "mA", ledVerdict,
                    "When the loop saturates IC2 sinks " + text(shunt * 1000) + " mA through the " +
                        text(r6) + " ohm R6, " + text(led * 1000) + " mA of it in the LED of the " +
                        std::string(opto.name) + ", " +
                        (ledVerdict == Verdict::Fail      ? "above its "
                         : ledVerdict == Verdict::Warning ? "more than 80 % of its "
                                                          : "within its ") +
                        text(opto.ledCurrentMax * 1000) + " mA" +
                        (shunt > tl.cathodeCurrentMax
                             ? " and above the " + text(tl.cathodeCurrentMax * 1000) +
                                   " mA of the " + std::string(tl.name) + "."
                             : "."),
                    std::move(suggestion));
            }
        }
        return;
    }
    if (variant >= 8 && variant <= 11) {
        // POT1 at 600 ohm feeds the LED into the Zener Dx; the LED's current
        // is largest with Dx at the low end of its tolerance.
        const double dx = *volts - DxBelowOutput;
        const double led =
            (*volts - opto.ledForwardVoltage - (1 - ZenerTolerance) * dx) / Pot1Setting;
        if (led <= 0)
            return;
        const Verdict verdict = graded(led, opto.ledCurrentMax, FeedbackDerating);
        add("opto-current", "Feedback", "Optocoupler ISO1 LED current", led * 1000,
            opto.ledCurrentMax * 1000, "mA", verdict,
            "With Dx " + text(ZenerTolerance * 100) + " % low the LED of the " +
                std::string(opto.name) + " takes " + text(led * 1000) + " mA through POT1, " +
                (verdict == Verdict::Pass ? "within its " : "more than 80 % of its ") +
                text(opto.ledCurrentMax * 1000) + " mA.");
    }
}

// --- The mains side --------------------------------------------------------

void Checker::inputSide() {
    if (!e.input || e.input->lineRms <= 0)
        return;
    const InputStageEstimate& in = *e.input;
    const FusePart& fuse = InputFusePart();
    const Verdict fuseVerdict = graded(in.lineRms, fuse.ratedCurrent, fuse.continuousShare);
    const std::string mains = text(in.mainsVoltage);
    std::string fuseSuggestion;
    if (fuseVerdict != Verdict::Pass)
        for (double rating : {2.5, 3.15, 4.0, 5.0, 6.3, 8.0, 10.0})
            if (fuse.continuousShare * rating >= in.lineRms) {
                fuseSuggestion = "F1 " + text(rating) + " A, 250 V AC, time-lag.";
                break;
            }
    add("fuse-current", "Input", "Fuse F1 current at the lowest mains", in.lineRms,
        fuse.ratedCurrent, "A", fuseVerdict,
        "At " + mains + " V the bridge draws " + text(in.lineRms) + " A RMS in pulses of " +
            text(in.linePeak) + " A through F1, " +
            (fuseVerdict == Verdict::Fail      ? "above its "
             : fuseVerdict == Verdict::Warning ? "more than 75 % of its "
                                               : "within 75 % of its ") +
            text(fuse.ratedCurrent) + " A.",
        std::move(fuseSuggestion));

    const BridgePart& bridge = InputBridgePart();
    const Verdict bridgeVerdict = graded(in.bridgeMean, bridge.averageCurrent, CurrentDerating);
    add("bridge-current", "Input", "Bridge BR1 current at the lowest mains", in.bridgeMean,
        bridge.averageCurrent, "A", bridgeVerdict,
        "At " + mains + " V BR1 delivers " + text(in.bridgeMean) + " A on average, " +
            (bridgeVerdict == Verdict::Fail      ? "above its "
             : bridgeVerdict == Verdict::Warning ? "more than 80 % of its "
                                                 : "within 80 % of its ") +
            text(bridge.averageCurrent) + " A.",
        bridgeVerdict == Verdict::Pass
            ? std::string()
            : "BR1 400 V, " + text(std::ceil(in.bridgeMean / CurrentDerating * 2) / 2) + " A.");

    // C2 carries the charging pulses less the converter's mean current at
    // line frequency, and the converter's switching current less its mean.
    if (!e.lowestMains || state.C2Shown <= 0)
        return;
    const double switching =
        std::sqrt(std::max(0.0, e.lowestMains->primaryRms * e.lowestMains->primaryRms -
                                    e.lowestMains->primaryMean * e.lowestMains->primaryMean));
    const double ripple = std::sqrt(in.capacitorRms * in.capacitorRms + switching * switching);
    const double microfarad = state.C2Shown * 1e6;
    const double rating = InputCapacitorRippleRating(microfarad);
    const Verdict verdict = graded(ripple, rating, RippleDerating);
    std::string suggestion;
    if (verdict != Verdict::Pass) {
        const double needed = std::pow(ripple / (RippleDerating * 0.1), 2);
        suggestion = "C2 " + text(needed) + " uF or more, or a low-ESR series rated " +
                     text(ripple / RippleDerating) + " A.";
    }
    add("input-ripple-current", "Input", "Input capacitor C2 ripple current", ripple, rating, "A",
        verdict,
        "At " + mains + " V C2 carries " + text(in.capacitorRms) + " A RMS at twice the mains " +
            "frequency and " + text(switching) + " A at the switching frequency, " + text(ripple) +
            " A in all, " +
            (verdict == Verdict::Fail      ? "above the "
             : verdict == Verdict::Warning ? "more than 80 % of the "
                                           : "within 80 % of the ") +
            text(rating) + " A a " + text(microfarad) + " uF capacitor is rated for.",
        std::move(suggestion));
}

void Checker::inputCapacitor() {
    if (state.VmaxDc <= 0)
        return;
    const double rating = InputCapacitorRating(number(spec.VoltMax));
    const double peak = state.VmaxDc;
    Verdict verdict = Verdict::Pass;
    std::string message;
    if (peak > rating) {
        verdict = Verdict::Fail;
        message =
            "The bus peaks at " + text(peak) + " V, above the " + text(rating) + " V rating of C2.";
    } else if (peak > BulkDerating * rating) {
        verdict = Verdict::Warning;
        message = "The bus peaks at " + text(peak) + " V, within 5 % of the " + text(rating) +
                  " V rating of C2: little room for mains surges.";
    } else {
        message = "The bus peaks at " + text(peak) + " V, below 95 % of the " + text(rating) +
                  " V rating of C2.";
    }
    add("input-capacitor", "Input", "Input capacitor C2 voltage", peak, rating, "V", verdict,
        std::move(message));
}

// A dip of the mains for half a period, the shortest of the dip tests, must
// not drop the output: from the valley the bus must stay above the device's
// minimum for that long.
void Checker::holdUp() {
    const double lineFrequency = Hertz(state.LineFrequency);
    if (e.holdUpTime <= 0 || lineFrequency <= 0)
        return;
    const double halfPeriod = 500.0 / lineFrequency; // ms
    const double holdUp = e.holdUpTime * 1000;
    const bool short_ = holdUp < halfPeriod;
    std::string suggestion;
    if (short_) {
        const double needed = state.C2Shown * 1e6 * halfPeriod / holdUp; // uF
        for (const std::string& entry : result.C2List)
            if (const auto value = number(entry); value && *value >= needed) {
                suggestion = "C2 " + text(*value) + " uF.";
                break;
            }
        if (suggestion.empty())
            suggestion = "C2 " + text(std::ceil(needed)) + " uF or more.";
    }
    add("hold-up", "Input", "Hold-up time", holdUp, halfPeriod, "ms",
        short_ ? Verdict::Warning : Verdict::Pass,
        "From the valley of " + text(state.Vmin) + " V C2 holds the bus above " +
            text(MinimumBusVoltage) + " V for " + text(holdUp) + " ms after the mains is lost" +
            (short_ ? ", less than half a mains period: a dip of half a period drops the output."
                    : ", more than half a mains period."),
        std::move(suggestion));
}

// --- The loop --------------------------------------------------------------

void Checker::loop(const CompensationOutcome& outcome, const CompensationResult& components) {
    feedback(components);
    const auto frequency = number(spec.Swfrequ);
    if (!frequency)
        return;
    e.loopNominal = AnalyseLoop(outcome.nominal, *frequency);
    e.loopMinimum = AnalyseLoop(outcome.minimum, *frequency);
    if (!e.loopNominal && !e.loopMinimum)
        return;
    const std::pair<const char*, const std::optional<LoopMargins>*> passes[] = {
        {"nominal", &e.loopNominal}, {"minimum", &e.loopMinimum}};

    // The page's cut frequency is only a crossover when the gain changes sign.
    std::string noCrossing;
    double pageCut = 0;
    for (const auto& [name, margins] : passes)
        if (*margins && !(*margins)->pageSweepCrosses) {
            noCrossing += std::string(noCrossing.empty() ? "" : " and ") + name;
            pageCut = (*margins)->pageCutFrequency;
        }
    const double pageEnd = SweepFrequencies().back();
    add("loop-crossover", "Loop", "Loop crossover within the page's sweep",
        noCrossing.empty() ? (e.loopNominal ? e.loopNominal->pageCutFrequency : 0) : pageCut,
        pageEnd, "Hz", noCrossing.empty() ? Verdict::Pass : Verdict::Warning,
        noCrossing.empty()
            ? "At both powers the loop gain crosses 0 dB within the stability page's sweep."
            : "At " + noCrossing + " power the loop gain never crosses 0 dB up to " +
                  text(pageEnd) + " Hz, so the stability page's cut frequency of " + text(pageCut) +
                  " Hz and its phase margin are only its sweep's nearest point.");

    // Phase margin from the finer sweep: the worse of the two powers.
    std::optional<double> worstPhase, worstGain;
    std::string phaseAt, gainAt, unbounded;
    for (const auto& [name, margins] : passes) {
        if (!*margins)
            continue;
        const LoopMargins& m = **margins;
        if (m.phaseMargin && (!worstPhase || *m.phaseMargin < *worstPhase)) {
            worstPhase = m.phaseMargin;
            phaseAt = std::string(name) + " power at " + text(*m.crossover) + " Hz";
        }
        if (m.gainMargin && (!worstGain || *m.gainMargin < *worstGain)) {
            worstGain = m.gainMargin;
            gainAt = std::string(name) + " power at " + text(*m.phaseCrossover) + " Hz";
        }
        if (!m.crossover)
            unbounded += std::string(unbounded.empty() ? "" : " and ") + name;
    }
    const double end =
        passes[0].second->has_value() ? e.loopNominal->sweepEnd : e.loopMinimum->sweepEnd;
    if (worstPhase) {
        const Verdict verdict = *worstPhase <= 0                   ? Verdict::Fail
                                : *worstPhase < PhaseMarginMinimum ? Verdict::Warning
                                                                   : Verdict::Pass;
        add("phase-margin", "Loop", "Phase margin up to half the switching frequency", *worstPhase,
            PhaseMarginMinimum, "deg", verdict,
            "The phase margin is " + text(*worstPhase) + " deg at " + phaseAt +
                (verdict == Verdict::Fail      ? ": the loop oscillates; change C5 and C6."
                 : verdict == Verdict::Warning ? ", less than 45 deg: the output rings after a "
                                                 "load step."
                                               : "."));
    } else if (!unbounded.empty()) {
        add("phase-margin", "Loop", "Phase margin up to half the switching frequency", 0,
            PhaseMarginMinimum, "deg", Verdict::Warning,
            "At " + unbounded + " power the loop gain stays above 0 dB up to " + text(end) +
                " Hz, half the switching frequency: the loop has no crossover the model can "
                "show; lower the compensator's gain.");
    }
    if (worstPhase && *worstPhase > 0) {
        if (worstGain) {
            const bool small = *worstGain < GainMarginMinimum;
            add("gain-margin", "Loop", "Gain margin up to half the switching frequency", *worstGain,
                GainMarginMinimum, "dB", small ? Verdict::Warning : Verdict::Pass,
                "The phase reaches -180 deg at " + gainAt + " with the gain " + text(*worstGain) +
                    " dB below 0 dB" + (small ? ", less than 6 dB of gain margin." : "."));
        } else {
            double least = 0;
            bool first = true;
            for (const auto& [name, margins] : passes)
                if (*margins && (*margins)->crossover) {
                    least =
                        first ? -(*margins)->gainAtEnd : std::min(least, -(*margins)->gainAtEnd);
                    first = false;
                }
            add("gain-margin", "Loop", "Gain margin up to half the switching frequency", least,
                GainMarginMinimum, "dB", Verdict::Pass,
                "The phase stays above -180 deg up to " + text(end) + " Hz, where the gain is " +
                    text(least) +
                    " dB below 0 dB: the gain margin is "
                    "at least that.");
        }
    }

    // Conditional stability: phase below -180 deg while the gain is above 0 dB.
    std::string conditional;
    std::optional<double> leastGain;
    for (const auto& [name, margins] : passes) {
        if (!*margins || !(*margins)->conditionalGain)
            continue;
        const LoopMargins& m = **margins;
        if (!leastGain || *m.conditionalGain < *leastGain)
            leastGain = m.conditionalGain;
        conditional += std::string(conditional.empty() ? "" : "; ") + "at " + name +
                       " power from " + text(*m.conditionalFrom) + " to " + text(*m.conditionalTo) +
                       " Hz with " + text(*m.conditionalGain) + " dB of gain or more";
    }
    add("conditional-stability", "Loop", "Phase below -180 deg below the crossover",
        leastGain.value_or(0), 0, "dB", leastGain ? Verdict::Warning : Verdict::Pass,
        leastGain ? "The loop is conditionally stable: its phase is below -180 deg " + conditional +
                        ", so a fall of the gain in start-up or overload makes it oscillate."
                  : "Below the crossover the phase stays above -180 deg wherever the gain is "
                    "above 0 dB.");
}

} // namespace

const char* VerdictName(Verdict verdict) {
    switch (verdict) {
    case Verdict::Pass:
        return "pass";
    case Verdict::Warning:
        return "warning";
    case Verdict::Fail:
        return "fail";
    }
    return "fail";
}

bool DesignCheck::anyFailed() const {
    for (const DesignCheckItem& item : items)
        if (item.verdict == Verdict::Fail)
            return true;
    return false;
}

std::string CheckNumberText(double value) {
    if (std::fabs(value) < 1e-12)
        return "0";
    // Whole hertz and microfarads are read as such, not as "2.01e+04".
    if (std::fabs(value) >= 1e4 && std::fabs(value) < 1e9)
        return written(value, std::chars_format::fixed, 0);
    return written(value, std::chars_format::general, 4);
}

// The loss budget's efficiency against the typed one: further apart than
// five points, the design is sized for the wrong input power.
void Checker::efficiency() {
    const LossBudget budget = BuildLossBudget(spec, engine, transformer());
    if (!budget.ok())
        return;
    const double worst = std::min(budget.low.efficiency, budget.high.efficiency);
    add("efficiency", "Losses", "Estimated efficiency", 100 * worst, 100 * budget.typedEfficiency,
        "%", budget.efficiencyWarning ? Verdict::Warning : Verdict::Pass, budget.message,
        budget.efficiencyWarning ? "Run the design again with the estimated efficiency." : "");
}

DesignCheck CheckDesign(const DesignSpec& spec, const DesignEngine& engine,
                        const FittedParts& fitted) {
    if (engine.state().Lp <= 0 || engine.state().Tsw <= 0)
        return {};
    // The review's own copy of the compensation: the design keeps its own.
    CompensationResult components = engine.state().compensation;
    const CompensationOutcome loop =
        CompeCompute(BuildStabilityInputs(spec, engine.result(), engine.state(), engine.locale()),
                     NewEntries{}, engine.locale(), components);
    return CheckDesign(spec, engine, loop, components, fitted);
}

DesignCheck CheckDesign(const DesignSpec& spec, const DesignEngine& engine,
                        const CompensationOutcome& loop, const CompensationResult& components,
                        const FittedParts& fitted) {
    Checker checker(spec, engine, fitted);
    if (engine.state().Lp <= 0 || engine.state().Tsw <= 0)
        return {};
    checker.estimate();
    checker.busMinimum();
    checker.pagePeakCurrent();
    checker.drainVoltage();
    checker.truePeakCurrent();
    checker.dutyCycle();
    checker.drainPeak();
    checker.clamp();
    checker.zener();
    checker.operatingMode();
    checker.primaryRms();
    checker.fluxDensity();
    checker.fluxAtCurrentLimit();
    checker.roundedTurns();
    checker.rectifier();
    checker.outputRipple();
    checker.loop(loop, components);
    checker.inputSide();
    checker.inputCapacitor();
    checker.holdUp();
    checker.efficiency();
    return checker.out;
}

} // namespace norix
