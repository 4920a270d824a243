#include "busvalley.h"

#include "checkedmath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace norix {

ScanInstants::ScanInstants(double first, double step, int count) : m_count(std::max(count, 0)) {
    if (m_count == 0 || sumInRuns(first, step))
        return;
    m_summed.resize(static_cast<std::size_t>(m_count));
    double t = first;
    for (double& instant : m_summed) {
        instant = t;
        t += step;
    }
}

// Splits the series into runs of one exact increment; false where that does
// not hold. With t in the binade [B/2, B) the doubles there are u = B 2^-53
// apart, t is a multiple of u, and while t + step stays below B the sum
// rounds to t plus the step rounded to a multiple of u, the same for every t
// of the binade unless the step's remainder is exactly half a u (then the
// tie goes to the even neighbour, which depends on t).
bool ScanInstants::sumInRuns(double first, double step) {
    if (!(step > 0) || !std::isfinite(step) || !(first > 0) || !std::isfinite(first))
        return false;
    int runCount = 0;
    int j = 1;
    double t = first;
    while (j <= m_count) {
        if (runCount == MaxRuns || !std::isnormal(t))
            return false;
        int exponent = 0;
        std::frexp(t, &exponent);
        const double binadeEnd = std::ldexp(1.0, exponent); // t lies in [binadeEnd / 2, binadeEnd)
        const double room = binadeEnd - t;                  // exact: a multiple of u below B / 2
        Run& run = m_runs[runCount++];
        run.firstStep = j;
        run.firstTime = t;
        run.increment = 0;
        run.last = j;
        if (step < room) {
            // t + step stays in the binade: the increment of every addition
            // here, and the remainder it rounds away (exact, as t > step).
            const double increment = (t + step) - t;
            const double unit = std::ldexp(binadeEnd, -53);
            if (std::fabs(step - increment) == unit / 2)
                return false;
            run.increment = increment;
            // The run goes on while t + k increment + step stays below B; k
            // from the estimate, put right with the exact comparison.
            const auto regular = [&](double k) { return step < binadeEnd - (t + k * increment); };
            const double cap = m_count - j;
            double k = std::min(std::ceil((room - step) / increment), cap);
            while (k > 1 && !regular(k - 1))
                --k;
            while (k < cap && regular(k))
                ++k;
            run.last = j + static_cast<int>(k);
            t += k * increment;
        }
        // The addition after the run's last instant leaves the binade (or the
        // series ends): one addition on its own.
        j = run.last + 1;
        t += step;
    }
    return true;
}

namespace {

// The sine's phase at the instant t, in each arithmetic's order.
struct SweepPhase {
    double frequency;
    double operator()(double t) const { return 6.28 * frequency * t - 1.57; }
};
struct WaveformPhase {
    double frequency;
    double operator()(double t) const { return t * frequency * 6.28 - 1.57; }
};

} // namespace

BusValleySearch::BusValleySearch(ValleyArithmetic arithmetic, double lineFrequency, double tquarter,
                                 double timeStep, int steps, SineMemory memory)
    : m_arithmetic(arithmetic), m_frequency(lineFrequency), m_tquarter(tquarter),
      m_timeStep(timeStep), m_instants(tquarter, timeStep, steps) {
    if (const int n = m_instants.count(); n > 0) {
        const auto phase = [&](double t) {
            return arithmetic == ValleyArithmetic::Sweep ? SweepPhase{lineFrequency}(t)
                                                         : WaveformPhase{lineFrequency}(t);
        };
        m_firstPhase = phase(m_instants.at(1));
        m_lastPhase = phase(m_instants.at(n));
    }
    if (memory == SineMemory::Kept)
        m_sines.assign(static_cast<std::size_t>(m_instants.count()),
                       std::numeric_limits<double>::quiet_NaN());
}

// The search with the phase written out as the arithmetic has it; the sines
// are evaluated at the steps the search looks at, once each when kept.
template <class Phase>
ValleyScan BusValleySearch::findWith(const Phase& phase, double vpkSquared, double power,
                                     double efficiency, double capacitance, const ValleyScan& start,
                                     ValleyMethod method) {
    const int n = steps();
    const double peak = std::sqrt(vpkSquared);
    const bool ordered = n > 0 && GapRisesAlongScan(m_firstPhase, m_lastPhase, peak, vpkSquared,
                                                    2 * power, capacitance * efficiency);
    const auto radicandAt = [&](int j) {
        return vpkSquared - 2 * power * m_instants.at(j) / (capacitance * efficiency);
    };
    if (m_sines.empty())
        return FindValley(
            n, start, radicandAt, [&](int j) { return std::sin(phase(m_instants.at(j))) * peak; },
            ordered, method);
    return FindValley(
        n, start, radicandAt,
        [&](int j) {
            double& value = m_sines[static_cast<std::size_t>(j - 1)];
            if (std::isnan(value))
                value = std::sin(phase(m_instants.at(j)));
            return value * peak;
        },
        ordered, method);
}

ValleyScan BusValleySearch::find(double vpkSquared, double power, double efficiency,
                                 double capacitance, const ValleyScan& start, ValleyMethod method) {
    if (m_arithmetic == ValleyArithmetic::Sweep)
        return findWith(SweepPhase{m_frequency}, vpkSquared, power, efficiency, capacitance, start,
                        method);
    return findWith(WaveformPhase{m_frequency}, vpkSquared, power, efficiency, capacitance, start,
                    method);
}

double BusValleySearch::valleyVoltage(int step, double vpk) const {
    const double t = m_timeStep * step + m_tquarter;
    const double angle = m_arithmetic == ValleyArithmetic::Sweep
                             ? 6.283184 * m_frequency * t - 1.57
                             : t * m_frequency * 6.283184 - 1.57;
    return Finite(std::sin(angle) * vpk);
}

} // namespace norix
