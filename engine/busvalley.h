#pragma once
// The search for the valley of the DC bus: the bulk capacitor discharges from
// the mains peak while the rectified sine rises again from its zero crossing;
// the valley is where the two meet. Three searches share it (BusValleySearch)
// with their own time steps and counts: 2.5 us for the result page's bus
// minimum, 10 us for the mains sweep and for the operating point at a mains
// voltage that the waveforms, the netlist and the review take.
//
// The established result is that of a full scan: at every step j the
// capacitor voltage Vc and the rectified mains Vl, and the first step whose
// gap |Vl - Vc| is the smallest, if it is below 100 V. Over the scanned
// interval the sine's phase stays within the rising quarter-wave and the
// capacitor only loses charge, so the difference Vl - Vc never decreases
// from step to step. The smallest gap then lies where that difference
// reaches 0, and a bisection finds the same step as the full scan while it
// evaluates a dozen steps instead of thousands. Where the ordering cannot be
// vouched for (working values no design run leaves: a negative or zero
// capacitance, a phase outside the quarter-wave, an infinite peak), or where
// a step the bisection looks at contradicts it, the full scan runs.
//
// One statement can fail in every step (a capacitor that would be empty
// before t makes the radicand negative): it is checked in place instead of
// throwing, the capacitor voltage keeps its previous value, exactly as the
// step rule asks.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace norix {

struct ValleyScan {
    double capacitorVoltage = 0; // V, the last one that could be computed
    int bestIndex = 0;           // step of the closest match, kept when none is within 100 V
    // The first step at which the mains has reached the capacitor, 0 when not
    // known: where the next search at a nearby mains voltage starts looking.
    int crossing = 0;
};

// The capacitor voltage after discharging for t seconds from the peak, or
// the previous value when the capacitor would already be empty.
inline double dischargedVoltage(double radicand, double previous) {
    return radicand >= 0 && std::isfinite(radicand) ? std::sqrt(radicand) : previous;
}

// The instants of one scan: the first, then each the previous one plus the
// time step, summed one after the other as the scan steps through them (so
// the j-th is not exactly first + (j - 1) times the step). A search looks at
// a dozen of them, so they are not summed one by one: while the sum stays
// within one binade (the same spacing of doubles) every addition of the
// same step rounds by the same amount, so there the instants advance by one
// exact increment and the j-th is first instant plus a multiple of it, both
// exact. Only the few additions that cross into the next binade are done one
// by one; a series where that does not hold (a first instant of 0 or less,
// a step that rounds to a tie) is summed one by one throughout.
class ScanInstants {
public:
    ScanInstants(double first, double step, int count);
    int count() const { return m_count; }
    // Step j from 1 to count().
    double at(int step) const {
        if (!m_summed.empty())
            return m_summed[static_cast<std::size_t>(step - 1)];
        const Run* run = m_runs;
        while (step > run->last)
            ++run;
        return run->firstTime + static_cast<double>(step - run->firstStep) * run->increment;
    }

private:
    // Steps firstStep..last at firstTime + (j - firstStep) * increment.
    struct Run {
        int firstStep, last;
        double firstTime, increment;
    };
    static constexpr int MaxRuns = 16;
    bool sumInRuns(double first, double step);

    int m_count = 0;
    Run m_runs[MaxRuns]{};
    std::vector<double> m_summed; // every instant, where the runs do not apply
};

enum class ValleyMethod {
    Search,   // bisection where the ordering holds, else the full scan
    FullScan, // every step, as the established results were computed
};

// Whether Vl - Vc can only rise over a scan: the sine's phase grows from the
// first to the last step and both lie within the rising quarter-wave (the
// phase follows t one way, so every step's lies between them), the peak is a finite voltage of zero
// or more, and the squared voltage drawn from the capacitor, draw times t over the capacitance,
// grows with t (a finite draw of zero or more over a positive finite capacitance).
inline bool GapRisesAlongScan(double firstPhase, double lastPhase, double peak, double vpkSquared,
                              double draw, double capacitance) {
    constexpr double QuarterWave = std::numbers::pi / 2; // a hair below the true pi/2
    return firstPhase >= -QuarterWave && firstPhase <= lastPhase && lastPhase <= QuarterWave &&
           peak >= 0 && std::isfinite(peak) && std::isfinite(vpkSquared) && draw >= 0 &&
           std::isfinite(draw) && capacitance > 0 && std::isfinite(capacitance);
}

namespace valley {

template <class RadicandAt, class LineAt>
ValleyScan fullScan(int steps, ValleyScan scan, RadicandAt& radicandAt, LineAt& lineAt) {
    double best = 100;
    for (int j = 1; j <= steps; ++j) {
        scan.capacitorVoltage = dischargedVoltage(radicandAt(j), scan.capacitorVoltage);
        const double gap = std::fabs(lineAt(j) - scan.capacitorVoltage);
        if (gap < best) {
            best = gap;
            scan.bestIndex = j;
        }
    }
    scan.crossing = 0;
    return scan;
}

// The bisection over the steps 1..steps. Every step it looks at is kept, so
// that at the end the values seen can be checked against the ordering; a
// contradiction makes it give up (ok() false) and the full scan decide.
template <class RadicandAt, class LineAt> class Bisection {
public:
    Bisection(int steps, const ValleyScan& start, RadicandAt& radicandAt, LineAt& lineAt)
        : m_steps(steps), m_start(start), m_radicandAt(radicandAt), m_lineAt(lineAt) {}

    bool ok() const { return m_ok; }

    // Vl - Vc at step j.
    double difference(int j) {
        for (int k = 0; k < m_seenCount; ++k)
            if (m_seen[k].step == j)
                return m_seen[k].difference;
        bool empty = false;
        const double value = m_lineAt(j) - capacitorAt(j, empty);
        if (m_seenCount == MaxSeen) {
            m_ok = false;
            return value;
        }
        m_seen[m_seenCount++] = {j, value, empty};
        return value;
    }

    // The capacitor voltage after the last step, as the full scan leaves it.
    double lastCapacitorVoltage() {
        bool empty = false;
        return capacitorAt(m_steps, empty);
    }

    // The first step at which Vl - Vc is 0 or more, steps + 1 when there is
    // none; the search starts at `hint` when that is a step.
    int firstReached(int hint) {
        int low = 1, high = m_steps + 1; // the answer lies in [low, high]
        if (hint >= 1 && hint <= m_steps) {
            if (difference(hint) >= 0) {
                high = hint;
                for (int stride = 1; high - stride >= 1; stride *= 2) {
                    if (difference(high - stride) < 0) {
                        low = high - stride + 1;
                        break;
                    }
                    high -= stride;
                }
            } else {
                low = hint + 1;
                for (int stride = 1; hint + stride <= m_steps; stride *= 2) {
                    if (difference(hint + stride) >= 0) {
                        high = hint + stride;
                        break;
                    }
                    low = hint + stride + 1;
                }
            }
        }
        return firstAtLeast(low, high, 0.0);
    }

    // The first step in [low, high) whose Vl - Vc is `level` or more; high
    // when none is.
    int firstAtLeast(int low, int high, double level) {
        while (low < high) {
            const int middle = low + (high - low) / 2;
            if (difference(middle) >= level)
                high = middle;
            else
                low = middle + 1;
        }
        return low;
    }

    // The steps looked at, in step order: Vl - Vc never falls, and once the
    // capacitor is empty it stays empty.
    bool seenOrdered() {
        std::sort(m_seen, m_seen + m_seenCount,
                  [](const Seen& a, const Seen& b) { return a.step < b.step; });
        for (int k = 1; k < m_seenCount; ++k) {
            const Seen& before = m_seen[k - 1];
            const Seen& after = m_seen[k];
            if (!(before.difference <= after.difference) || (before.empty && !after.empty))
                return false;
        }
        return true;
    }

private:
    // The capacitor voltage at step j: once the capacitor is empty it keeps the
    // voltage of the last step before, or the scan's starting voltage.
    double capacitorAt(int j, bool& empty) {
        const double radicand = m_radicandAt(j);
        empty = !(radicand >= 0 && std::isfinite(radicand));
        if (!empty) {
            if (m_firstEmpty != 0 && j >= m_firstEmpty)
                m_ok = false; // full again after it was empty: not ordered
            return std::sqrt(radicand);
        }
        if (m_firstEmpty == 0) {
            int low = 1, high = j;
            while (low < high) {
                const int middle = low + (high - low) / 2;
                const double r = m_radicandAt(middle);
                if (r >= 0 && std::isfinite(r))
                    low = middle + 1;
                else
                    high = middle;
            }
            m_firstEmpty = low;
        }
        if (j < m_firstEmpty)
            m_ok = false; // empty before the first empty step: not ordered
        return m_firstEmpty == 1 ? m_start.capacitorVoltage
                                 : std::sqrt(m_radicandAt(m_firstEmpty - 1));
    }

    struct Seen {
        int step;
        double difference;
        bool empty;
    };
    static constexpr int MaxSeen = 96;

    int m_steps;
    const ValleyScan& m_start;
    RadicandAt& m_radicandAt;
    LineAt& m_lineAt;
    Seen m_seen[MaxSeen]; // the first m_seenCount hold the steps looked at
    int m_seenCount = 0;
    int m_firstEmpty = 0; // the first step with an empty capacitor, 0 until needed
    bool m_ok = true;
};

} // namespace valley

// The valley search over steps 1..steps from the state `start` (the index
// and capacitor voltage a previous search left; a fresh ValleyScan for a
// search of its own). radicandAt(j) is the capacitor's squared voltage at
// step j, lineAt(j) the rectified mains there, both with the caller's own
// expressions; `ordered` is GapRisesAlongScan for them. Gives what the full
// scan gives: the index of the first smallest gap below 100 V (else the
// starting index) and the capacitor voltage after the last step; with
// Search, also the crossing, which a later search may take as its starting
// point through `start`.
template <class RadicandAt, class LineAt>
ValleyScan FindValley(int steps, const ValleyScan& start, RadicandAt&& radicandAt, LineAt&& lineAt,
                      bool ordered, ValleyMethod method) {
    if (method == ValleyMethod::FullScan || !ordered || steps < 1)
        return valley::fullScan(steps, start, radicandAt, lineAt);

    valley::Bisection search(steps, start, radicandAt, lineAt);
    const int reached = search.firstReached(start.crossing);
    // The smallest gap after the crossing is its first step; before it, the
    // last step's, first met where the difference has stayed level since.
    double bestGap = 0;
    int bestIndex = 0;
    if (reached <= steps) {
        bestGap = search.difference(reached);
        bestIndex = reached;
    }
    if (reached > 1) {
        const double below = search.difference(reached - 1);
        int first = reached - 1;
        if (first > 1 && search.difference(first - 1) >= below)
            first = search.firstAtLeast(1, first - 1, below);
        if (bestIndex == 0 || -below <= bestGap) {
            bestGap = -below;
            bestIndex = first;
        }
    }
    ValleyScan found = start;
    found.capacitorVoltage = search.lastCapacitorVoltage();
    if (!search.ok() || !search.seenOrdered())
        return valley::fullScan(steps, start, radicandAt, lineAt);
    if (bestGap < 100)
        found.bestIndex = bestIndex;
    found.crossing = reached;
    return found;
}

// How a search writes out the sine's phase and the valley: the result page
// and the mains sweep multiply 6.28 by the line frequency and then by the
// instant, the waveform pages the instant by the frequency and then by
// 6.28. The products round differently in their last bits, and the
// established numbers hold each order's.
enum class ValleyArithmetic {
    Sweep,    // 6.28 f t: the result page's bus minimum and the mains sweep
    Waveform, // t f 6.28: the operating point at a mains voltage
};

// The valley search over the instants Tquarter, Tquarter + timeStep, ...
// (steps of them), the rising quarter-wave from the zero crossing towards
// the next peak. The rectified sine at an instant is the same at every mains
// voltage, only scaled by the peak: a search asked to keep the sines it has
// evaluated gives the same values, and a sweep evaluates each once for all
// its points.
enum class SineMemory { None, Kept };

class BusValleySearch {
public:
    BusValleySearch(ValleyArithmetic arithmetic, double lineFrequency, double tquarter,
                    double timeStep, int steps, SineMemory memory = SineMemory::None);

    int steps() const { return m_instants.count(); }

    // The search at the mains peak sqrt(vpkSquared), with the capacitor
    // (F, derated) drawing the power (W) at the efficiency: the step of the
    // closest match from `start` (the index and capacitor voltage a previous
    // search left; a fresh ValleyScan for a search of its own).
    ValleyScan find(double vpkSquared, double power, double efficiency, double capacitance,
                    const ValleyScan& start, ValleyMethod method);

    // The valley voltage for the step a search found, scaled by the peak
    // vpk: the sine one step after the instant of the best match, with
    // 6.283184 for 2 pi where the search has 6.28, both as in the
    // established results. A result that is not finite fails the step.
    double valleyVoltage(int step, double vpk) const;

private:
    template <class Phase>
    ValleyScan findWith(const Phase& phase, double vpkSquared, double power, double efficiency,
                        double capacitance, const ValleyScan& start, ValleyMethod method);

    ValleyArithmetic m_arithmetic;
    double m_frequency, m_tquarter, m_timeStep;
    ScanInstants m_instants;
    double m_firstPhase = 0, m_lastPhase = 0; // of steps 1 and steps(), when there are any
    std::vector<double> m_sines;              // with SineMemory::Kept, NaN until evaluated
};

} // namespace norix
