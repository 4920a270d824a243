#include "inputstage.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace norix {

namespace {

constexpr double Pi = std::numbers::pi;
// The half-period in steps of the run the pulse's edges are sampled on: the
// height of a pulse is the bridge's mean current over the step in which the
// mains overtakes C2, as a run of this many steps sees it.
constexpr int StepsPerHalfPeriod = 20000;
// Half-periods run before the one measured, in the step-by-step run: the
// capacitor starts at the peak and reaches its steady swing within the first.
constexpr int SettlingHalfPeriods = 3;

// The half-periods run step by step: for a capacitor too small for the
// steady pulse (it follows the mains down to its zero or empties first).
InputStageEstimate stepped(double mainsVoltage, double lineFrequency, double capacitance,
                           double inputPower) {
    InputStageEstimate e;
    e.mainsVoltage = mainsVoltage;
    const double peak = mainsVoltage * std::sqrt(2.0);
    const double omega = 2 * Pi * lineFrequency;
    const double halfPeriod = 0.5 / lineFrequency;
    const double dt = halfPeriod / StepsPerHalfPeriod;
    e.busPeak = peak;
    double bus = peak;
    // Start at the mains peak, so that each half-period measured runs from
    // one peak to the next.
    double t = halfPeriod / 2;
    double sumCurrent = 0, sumSquare = 0, sumCapacitorSquare = 0, conducting = 0;
    double valley = peak, linePeak = 0;
    for (int half = 0; half <= SettlingHalfPeriods; ++half) {
        const bool measured = half == SettlingHalfPeriods;
        for (int i = 0; i < StepsPerHalfPeriod; ++i) {
            t += dt;
            const double line = peak * std::fabs(std::sin(omega * t));
            const double discharged = bus * bus - 2 * inputPower * dt / capacitance;
            double current = 0;
            double next = discharged > 0 ? std::sqrt(discharged) : 0;
            if (line > next) {
                // The bridge conducts: it lifts C2 to the mains and carries the
                // converter's current, energy for energy over the step.
                current = (0.5 * capacitance * (line * line - bus * bus) / dt + inputPower) /
                          ((line + bus) / 2);
                next = line;
            }
            const double converter = inputPower / std::max(next, 1e-9);
            if (measured) {
                sumCurrent += current;
                sumSquare += current * current;
                sumCapacitorSquare += (current - converter) * (current - converter);
                if (current > 0)
                    conducting += dt;
                valley = std::min(valley, next);
                linePeak = std::max(linePeak, current);
            }
            bus = next;
        }
    }
    e.busValley = valley;
    e.conductionTime = conducting;
    e.bridgeMean = sumCurrent / StepsPerHalfPeriod;
    e.lineRms = std::sqrt(sumSquare / StepsPerHalfPeriod);
    e.linePeak = linePeak;
    e.capacitorRms = std::sqrt(sumCapacitorSquare / StepsPerHalfPeriod);
    return e;
}

// The steady half-period of the step-by-step run, without stepping through
// it. In the mains phase theta (0 at the zero crossing, pi / 2 at the peak)
// the bridge conducts while C2 follows the mains, v = Vpk sin(theta), and
// stops where its current C Vpk w cos(theta) + P / v reaches zero, at
// sin(2 theta) = -k with k = 2 P / (C Vpk^2 w). Then C2 loses the same q of
// v^2 in every step until the next half-wave overtakes it. These two edges
// are found on the run's own steps; between them each step's current is a
// smooth function of the phase in its middle, so the sums of the currents
// and their squares over the pulse's steps are integrals over the pulse
// divided by the step (in closed form, exact to the square of the step), and
// the step in which the mains overtakes C2, which carries the pulse's
// height, is taken as the run takes it.
// None when the capacitor is too small for this pulse (k at or above 1: it
// follows the mains down to zero; or C2 empties before the mains returns).
std::optional<InputStageEstimate> steady(double mainsVoltage, double lineFrequency,
                                         double capacitance, double inputPower) {
    constexpr int N = StepsPerHalfPeriod;
    const double peak = mainsVoltage * std::sqrt(2.0);
    const double omega = 2 * Pi * lineFrequency;
    const double power = inputPower;
    const double a = 2 * power / (capacitance * omega); // V^2 per radian of discharge
    const double k = a / (peak * peak);
    if (!(k < 1))
        return std::nullopt;
    // The edges of the continuous pulse, to start the search on the steps.
    const double thetaE = Pi / 2 + std::asin(k) / 2;
    const double ve = peak * std::sin(thetaE);
    // The next half-wave's mains squared against the discharging C2: rises
    // with theta on (0, pi / 2), so one root, by Newton's steps kept inside
    // the bracket.
    const auto gap = [&](double theta) {
        const double s = std::sin(theta);
        return peak * peak * s * s - (ve * ve - a * (theta + Pi - thetaE));
    };
    if (gap(0) >= 0)
        return std::nullopt;
    double low = 0, high = Pi / 2, thetaS = Pi / 4;
    for (int i = 0; i < 100; ++i) {
        const double value = gap(thetaS);
        (value < 0 ? low : high) = thetaS;
        double next = thetaS - value / (peak * peak * std::sin(2 * thetaS) + a);
        if (!(next > low && next < high))
            next = (low + high) / 2;
        const bool settled = std::fabs(next - thetaS) <= 1e-15 * Pi;
        thetaS = next;
        if (settled)
            break;
    }

    // The run's steps: step i of the half-period measured ends at the phase
    // pi / 2 + i h after the peak. A step after the peak conducts while the
    // mains falls by less in it than C2 would discharge.
    const double h = Pi / N;
    const double dt = 0.5 / lineFrequency / N;
    const double q = 2 * power * dt / capacitance;
    const auto line = [&](int i) { return peak * std::fabs(std::cos(i * h)); };
    const auto lineSquare = [&](int i) { return line(i) * line(i); };
    const auto conducts = [&](int i) { return lineSquare(i) > lineSquare(i - 1) - q; };
    int end = std::clamp(static_cast<int>(std::lround((thetaE - Pi / 2) / h)), 1, N);
    while (end > 1 && !conducts(end - 1))
        --end;
    while (end < N && conducts(end))
        ++end;
    if (end >= N)
        return std::nullopt;
    // From the last step on the mains, C2 loses q of v^2 per step; the next
    // half-wave takes over at the first step whose mains is above that.
    const double top = lineSquare(end - 1);
    const auto discharged = [&](int i) { return top - (i - end + 1) * q; };
    int start = std::clamp(static_cast<int>(std::lround((thetaS + Pi / 2) / h)), end + 1, N);
    while (start > end + 1 && lineSquare(start - 1) > discharged(start - 1))
        --start;
    while (start < N && !(lineSquare(start) > discharged(start)))
        ++start;
    // C2 must not have emptied before the mains came back.
    if (discharged(start - 1) <= 0 || !(lineSquare(start) > discharged(start)))
        return std::nullopt;

    // The step in which the mains overtakes C2, from `before` to the mains.
    const double before = std::sqrt(discharged(start - 1));
    const double first = line(start);
    const auto stepCurrent = [&](double from, double to) {
        return (0.5 * capacitance * (to * to - from * from) / dt + power) / ((to + from) / 2);
    };
    const double firstCurrent = stepCurrent(before, first);
    double pulsePeak = firstCurrent;
    for (int i = start + 1; i <= std::min(start + 2, N); ++i)
        pulsePeak = std::max(pulsePeak, stepCurrent(line(i - 1), line(i)));

    // The steps after it, on the mains from the phase thetaA to thetaB in
    // `steps` steps: a step ending at theta carries alpha cos(m) +
    // beta / sin(m), m = theta - h / 2 its middle, and the converter draws
    // gamma / sin(theta) from C2.
    const double thetaA = start * h - Pi / 2;
    const double thetaB = Pi / 2 + (end - 1) * h;
    const int steps = N + end - 1 - start;
    const double s = h / 2;
    const double alpha = 2 * capacitance * peak * std::sin(s) / dt;
    const double beta = power / (peak * std::cos(s));
    const double gamma = power / peak;
    // Integrals over the middles m from thetaA to thetaB of each product.
    const double ma = thetaA, mb = thetaB;
    const double cotIntegral = std::log(std::sin(mb) / std::sin(ma));     // cot m
    const double cscSquareIntegral = 1 / std::tan(ma) - 1 / std::tan(mb); // 1 / sin^2 m
    const double shiftedCscSquareIntegral =                               // 1 / sin^2 (m + s)
        1 / std::tan(ma + s) - 1 / std::tan(mb + s);
    const double cosOverShifted = // cos m / sin(m + s)
        std::cos(s) * std::log(std::sin(mb + s) / std::sin(ma + s)) + (mb - ma) * std::sin(s);
    // 1 / (sin m sin(m + s)) = (cot m - cot(m + s)) / sin s; the logarithm of
    // sin m / sin(m + s) written so that it keeps its digits for a small s.
    const auto logShift = [&](double m) {
        return std::log1p(-2 * std::cos(m + s / 2) * std::sin(s / 2) / std::sin(m + s));
    };
    const double cscProductIntegral = (logShift(mb) - logShift(ma)) / std::sin(s);
    // The sums over the steps: cos^2 exactly, the rest as integral over h.
    const double cosSquareSum =
        steps / 2.0 + std::sin(steps * h) * std::cos(2 * thetaA + steps * h) / (2 * std::sin(h));
    const double chargeSum = capacitance * peak / dt * (std::sin(thetaB) - std::sin(thetaA)) +
                             beta / h * std::log(std::tan(mb / 2) / std::tan(ma / 2));
    const double squareSum = alpha * alpha * cosSquareSum +
                             (2 * alpha * beta * cotIntegral + beta * beta * cscSquareIntegral) / h;
    const double capacitorOnSum =
        squareSum + (gamma * gamma * shiftedCscSquareIntegral - 2 * alpha * gamma * cosOverShifted -
                     2 * beta * gamma * cscProductIntegral) /
                        h;
    // While C2 discharges the converter alone draws P / v from it, v^2 falling
    // by q per step over the steps from `end` to `start - 1`.
    const double offSteps = start - end;
    const double capacitorOffSum =
        power * power / q * std::log((top - q / 2) / (top - (offSteps + 0.5) * q));
    const double firstFromCapacitor = firstCurrent - gamma / std::sin(thetaA);

    InputStageEstimate e;
    e.mainsVoltage = mainsVoltage;
    e.busPeak = peak;
    e.busValley = std::min(before, first);
    e.conductionTime = (steps + 1) * dt;
    e.bridgeMean = (firstCurrent + chargeSum) / N;
    e.lineRms = std::sqrt((firstCurrent * firstCurrent + squareSum) / N);
    e.linePeak = pulsePeak;
    e.capacitorRms =
        std::sqrt((firstFromCapacitor * firstFromCapacitor + capacitorOnSum + capacitorOffSum) / N);
    return e;
}

} // namespace

InputStageEstimate EstimateInputStage(double mainsVoltage, double lineFrequency, double capacitance,
                                      double inputPower) {
    if (!(mainsVoltage > 0 && lineFrequency > 0 && capacitance > 0 && inputPower > 0)) {
        InputStageEstimate e;
        e.mainsVoltage = mainsVoltage;
        return e;
    }
    if (const auto e = steady(mainsVoltage, lineFrequency, capacitance, inputPower))
        return *e;
    return stepped(mainsVoltage, lineFrequency, capacitance, inputPower);
}

double HoldUpTime(double capacitance, double from, double to, double inputPower) {
    if (!(inputPower > 0) || from <= to)
        return 0;
    return capacitance * (from * from - to * to) / (2 * inputPower);
}

} // namespace norix
