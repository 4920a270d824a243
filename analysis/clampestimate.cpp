#include "clampestimate.h"

#include "catalogue.h"

#include <cmath>

namespace norix {

namespace {

// The clamp's ripple the suggestion allows, as a share of its peak.
constexpr double SuggestedRipple = 0.1;
// Resistors run at half their rating or less.
constexpr double ResistorDerating = 2;
constexpr double ResistorRatings[] = {0.25, 0.5, 1, 2, 3, 5, 7, 10, 15, 25};
constexpr int BisectionSteps = 200;

double energyFactor(double clampVoltage, double reflected) {
    return clampVoltage / (clampVoltage - reflected);
}

// What the suggestion makes of a C10 and Rx, in the order it asks.
enum class RcdFit {
    TooHigh, // no estimate, or the drain peak above the limit: a lower Rx
    Empties, // C10 falls too close to Vor between pulses: no lower Rx helps
    Swings,  // C10 swings too far: the next C10
    Meets,
};

RcdFit judge(const std::optional<RcdClampEstimate>& e, const FlybackStage& stage,
             double drainLimit) {
    if (!e || e->drainPeak > drainLimit)
        return RcdFit::TooHigh;
    if (e->clampValley < ClampAboveReflected * stage.reflected)
        return RcdFit::Empties;
    if (e->clampPeak - e->clampValley > SuggestedRipple * e->clampPeak)
        return RcdFit::Swings;
    return RcdFit::Meets;
}

// The same judgement from the charge balance solved in closed form, a
// quadratic in the clamp's peak, instead of by the estimate's bisection;
// nothing when a comparison is too close to call that way. The bisection
// stops within 1e-9 of the peak, and its arithmetic loses 1e-16 / (1 - decay)
// when C10 hardly discharges: farther than a hundred times that from a limit,
// both sides of it agree. The decay is the estimate's own.
std::optional<RcdFit> screen(const FlybackStage& stage, const RcdClampParts& parts,
                             double busVoltage, double peakCurrent, double drainLimit) {
    if (!(parts.c10 > 0 && parts.rx > 0 && peakCurrent > 0 && stage.leakage > 0 &&
          stage.reflected > 0 && stage.frequency > 0))
        return std::nullopt;
    const double decay = std::exp(-stage.period() / (parts.rx * parts.c10));
    const double lost = 1 - decay;
    if (!(lost > 0))
        return std::nullopt;
    const double leakageCharge = 0.5 * stage.leakage * peakCurrent * peakCurrent;
    const double vor = stage.reflected;
    const double peak =
        (vor + std::sqrt(vor * vor + 2 * leakageCharge * (1 + decay) / (parts.c10 * lost))) /
        (1 + decay);
    // Far below the peaks (2^61 times Vor) at which the estimate gives up.
    if (!(std::isfinite(peak) && peak < 0x1p40 * vor))
        return std::nullopt;
    const double slack = 100 * (1e-9 + 1e-16 / lost) * peak;
    const double drainPeak = busVoltage + peak;
    if (std::fabs(drainPeak - drainLimit) <= slack + 1e-12 * std::fabs(drainLimit))
        return std::nullopt;
    if (drainPeak > drainLimit)
        return RcdFit::TooHigh;
    const double valley = peak * decay;
    if (std::fabs(valley - ClampAboveReflected * vor) <= slack)
        return std::nullopt;
    if (valley < ClampAboveReflected * vor)
        return RcdFit::Empties;
    if (std::fabs(lost - SuggestedRipple) <= 1e-12)
        return std::nullopt;
    return lost > SuggestedRipple ? RcdFit::Swings : RcdFit::Meets;
}

} // namespace

std::optional<RcdClampEstimate> EstimateRcdClamp(const FlybackStage& stage,
                                                 const RcdClampParts& parts, double busVoltage,
                                                 double peakCurrent) {
    if (!(parts.c10 > 0 && parts.rx > 0 && peakCurrent > 0 && stage.leakage > 0 &&
          stage.reflected > 0 && stage.frequency > 0))
        return std::nullopt;
    const double period = stage.period();
    const double decay = std::exp(-period / (parts.rx * parts.c10));
    const double leakageCharge = 0.5 * stage.leakage * peakCurrent * peakCurrent;
    // f(Vh) = C10 (Vh - Vl) (mean - Vor) - 1/2 Ll Ipk^2 rises with Vh once the
    // mean is above Vor: one root, found by bisection.
    const auto excess = [&](double peak) {
        const double valley = peak * decay;
        const double mean = (peak + valley) / 2;
        return parts.c10 * (peak - valley) * (mean - stage.reflected) - leakageCharge;
    };
    double low = 2 * stage.reflected / (1 + decay); // mean exactly at Vor
    double high = 2 * low;
    for (int i = 0; excess(high) < 0; ++i) {
        if (i > 60)
            return std::nullopt;
        high *= 2;
    }
    for (int i = 0; i < BisectionSteps && high - low > 1e-9 * high; ++i) {
        const double middle = (low + high) / 2;
        (excess(middle) < 0 ? low : high) = middle;
    }
    RcdClampEstimate e;
    e.busVoltage = busVoltage;
    e.peakCurrent = peakCurrent;
    e.clampPeak = high;
    e.clampValley = high * decay;
    e.drainPeak = busVoltage + high;
    e.energy = 0.5 * parts.c10 * (e.clampPeak * e.clampPeak - e.clampValley * e.clampValley);
    e.power = e.energy * stage.frequency;
    return e;
}

std::optional<ZenerClampEstimate> EstimateZenerClamp(const FlybackStage& stage,
                                                     double breakdownVoltage, double busVoltage,
                                                     double peakCurrent) {
    if (!(breakdownVoltage > stage.reflected && peakCurrent > 0 && stage.frequency > 0))
        return std::nullopt;
    const SuppressorSeries& series = ZenerClampSeries();
    ZenerClampEstimate e;
    e.busVoltage = busVoltage;
    e.peakCurrent = peakCurrent;
    e.breakdown = breakdownVoltage;
    e.rise = series.dynamicResistance(breakdownVoltage) * peakCurrent;
    e.drainPeak = busVoltage + breakdownVoltage + e.rise;
    // The current falls linearly from Ipk, so the clamp sits at VBR plus half
    // the rise on average.
    const double mean = breakdownVoltage + e.rise / 2;
    e.power = 0.5 * stage.leakage * peakCurrent * peakCurrent * stage.frequency *
              energyFactor(mean, stage.reflected);
    return e;
}

std::optional<RcdClampSuggestion> SuggestRcdClamp(const FlybackStage& stage, double busVoltage,
                                                  double peakCurrent, double drainLimit,
                                                  double smallestC10) {
    if (drainLimit - busVoltage < ClampAboveReflected * stage.reflected)
        return std::nullopt;
    for (double c10Nf : E12Series) {
        if (c10Nf < smallestC10 * 1e9 * (1 - 1e-9))
            continue;
        // The largest Rx that meets the limit with this C10. Most pairs are
        // judged by the closed form; the estimate decides the close calls and
        // the pair suggested.
        for (auto rx = E12Series.rbegin(); rx != E12Series.rend(); ++rx) {
            const RcdClampParts parts{c10Nf * 1e-9, *rx};
            std::optional<RcdFit> fit = screen(stage, parts, busVoltage, peakCurrent, drainLimit);
            std::optional<RcdClampEstimate> estimate;
            if (!fit || *fit == RcdFit::Meets) {
                estimate = EstimateRcdClamp(stage, parts, busVoltage, peakCurrent);
                fit = judge(estimate, stage, drainLimit);
            }
            if (*fit == RcdFit::TooHigh)
                continue;
            if (*fit == RcdFit::Empties)
                break; // lower Rx only empties C10 further
            if (*fit == RcdFit::Swings)
                break; // this C10 swings too far: try the next one
            RcdClampSuggestion suggestion{parts, *estimate, 0};
            for (double rating : ResistorRatings) {
                suggestion.resistorRating = rating;
                if (rating >= ResistorDerating * estimate->power)
                    break;
            }
            return suggestion;
        }
    }
    return std::nullopt;
}

std::optional<ZenerClampEstimate> SuggestZenerClamp(const FlybackStage& stage, double busVoltage,
                                                    double peakCurrent, double drainLimit) {
    const std::vector<double>& breakdowns = ZenerClampSeries().breakdownVoltages;
    for (auto vbr = breakdowns.rbegin(); vbr != breakdowns.rend(); ++vbr) {
        if (*vbr < ClampAboveReflected * stage.reflected)
            return std::nullopt;
        const auto estimate = EstimateZenerClamp(stage, *vbr, busVoltage, peakCurrent);
        if (estimate && estimate->drainPeak <= drainLimit)
            return estimate;
    }
    return std::nullopt;
}

} // namespace norix
