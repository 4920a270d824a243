#include "loopmargins.h"

#include "checkedmath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace norix {

namespace {

// The margins are read on a logarithmic grid of 200 points per decade from
// SweepStart to half the switching frequency, interpolated between its two
// points around each crossing. The grid is not evaluated point by point: it
// is searched at every SearchStride-th point (10 per decade), and a change
// of sign of the gain or the phase value between two of those is found on
// the grid by bisection. The loop's poles and zeros are first order, each
// turning the gain and the phase over about a decade, so between two
// searched points the gain or the phase changes sign at most once, unless
// they pass near 0 at a turning point: a turning point the searched points
// show within HiddenTurnReach of 0 is looked at on the grid itself.
constexpr int PointsPerDecade = 200;
constexpr int SearchStride = 20;
// dB or degrees: how far beyond its searched neighbours the gain or the
// phase could turn within a tenth of a decade, with room to spare (a few
// first-order terms move them by well under 1 dB or degree there).
constexpr double HiddenTurnReach = 10;
constexpr double SweepStart = 1; // Hz, where the page's sweep starts

// The point between a and b (in log frequency) where `value` of the two
// reaches 0, and the other quantity there.
struct Crossing {
    double frequency;
    double other;
};
Crossing interpolate(const SweepPoint& a, const SweepPoint& b, double valueA, double valueB,
                     double otherA, double otherB) {
    const double share = valueA / (valueA - valueB);
    const double logF =
        std::log(a.frequency) + share * (std::log(b.frequency) - std::log(a.frequency));
    return {std::exp(logF), otherA + share * (otherB - otherA)};
}

// The loop model on the grid, each point evaluated when it is first asked
// for. A point whose arithmetic fails reads as not a number and is noted.
class Grid {
public:
    Grid(const SweepPass::Model& model, double end)
        : m_model(model), m_end(end),
          m_last(static_cast<int>(std::ceil(std::log10(end / SweepStart) * PointsPerDecade))),
          m_points(static_cast<std::size_t>(m_last) + 1) {}

    int last() const { return m_last; }
    bool failed() const { return m_failed; }

    const SweepPoint& at(int i) {
        std::optional<SweepPoint>& point = m_points[static_cast<std::size_t>(i)];
        if (!point) {
            const double f =
                i == m_last ? m_end
                            : SweepStart * std::pow(10.0, static_cast<double>(i) / PointsPerDecade);
            constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();
            point = SweepPoint{f, NotANumber, NotANumber};
            if (!attempt([&] {
                    *point = LoopPointAt(m_model.topology, m_model.stage, m_model.components, f);
                }))
                m_failed = true;
        }
        return *point;
    }

    // Every point whose arithmetic succeeds, in order.
    std::vector<SweepPoint> all() {
        std::vector<SweepPoint> points;
        for (int i = 0; i <= m_last; ++i)
            if (const SweepPoint& p = at(i); std::isfinite(p.gain) && std::isfinite(p.phase))
                points.push_back(p);
        return points;
    }

private:
    const SweepPass::Model& m_model;
    double m_end;
    int m_last;
    std::vector<std::optional<SweepPoint>> m_points;
    bool m_failed = false;
};

// The margins from every point of the grid.
LoopMargins fromPoints(const std::vector<SweepPoint>& points, LoopMargins m) {
    m.gainAtEnd = points.back().gain;
    std::optional<std::size_t> crossing; // index of the first point at or below 0 dB
    for (std::size_t i = 1; i < points.size(); ++i)
        if (points[i - 1].gain > 0 && points[i].gain <= 0)
            crossing = i;
    if (!crossing)
        return m;
    const SweepPoint& before = points[*crossing - 1];
    const SweepPoint& after = points[*crossing];
    const Crossing cut =
        interpolate(before, after, before.gain, after.gain, before.phase, after.phase);
    m.crossover = cut.frequency;
    m.phaseMargin = cut.other;

    for (std::size_t i = *crossing; i < points.size(); ++i) {
        if (points[i - 1].phase > 0 && points[i].phase <= 0) {
            const Crossing turn = interpolate(points[i - 1], points[i], points[i - 1].phase,
                                              points[i].phase, points[i - 1].gain, points[i].gain);
            m.phaseCrossover = turn.frequency;
            m.gainMargin = -turn.other;
            break;
        }
    }

    for (std::size_t i = 0; i < *crossing; ++i) {
        const SweepPoint& p = points[i];
        if (p.phase < 0 && p.gain > 0) {
            if (!m.conditionalFrom)
                m.conditionalFrom = p.frequency;
            m.conditionalTo = p.frequency;
            m.conditionalGain = std::min(m.conditionalGain.value_or(p.gain), p.gain);
        }
    }
    return m;
}

// The first index in (from, to] at which `test` holds, where it does not at
// `from` and does at `to`.
template <class Test> int firstHolding(int from, int to, const Test& test) {
    while (to - from > 1) {
        const int middle = from + (to - from) / 2;
        (test(middle) ? to : from) = middle;
    }
    return to;
}

// The grid index of the least (sign 1) or greatest (sign -1) of `q` in
// [from, to], where it has one turning point.
template <class Quantity> int turningPoint(int from, int to, const Quantity& q, double sign) {
    while (to - from > 2) {
        const int a = from + (to - from) / 3, b = to - (to - from) / 3;
        if (sign * q(a) < sign * q(b))
            to = b;
        else
            from = a;
    }
    int best = from;
    for (int i = from + 1; i <= to; ++i)
        if (sign * q(i) < sign * q(best))
            best = i;
    return best;
}

// The searched indices with, for each of the quantities, the grid's own
// turning point wherever the searched ones show one near 0, so that between
// two neighbours of the list each quantity changes sign at most once.
template <class Gain, class Phase>
std::vector<int> searchedIndices(int last, const Gain& gain, const Phase& phase) {
    std::vector<int> indices;
    for (int i = 0; i < last; i += SearchStride)
        indices.push_back(i);
    indices.push_back(last);
    std::vector<int> turns;
    const auto addTurns = [&](const auto& q) {
        for (std::size_t j = 0; j < indices.size(); ++j) {
            const int left = indices[j > 0 ? j - 1 : j];
            const int right = indices[j + 1 < indices.size() ? j + 1 : j];
            const double here = q(indices[j]);
            if (std::fabs(here) > HiddenTurnReach)
                continue;
            if (here <= q(left) && here <= q(right))
                turns.push_back(turningPoint(left, right, q, 1));
            if (here >= q(left) && here >= q(right))
                turns.push_back(turningPoint(left, right, q, -1));
        }
    };
    addTurns(gain);
    addTurns(phase);
    indices.insert(indices.end(), turns.begin(), turns.end());
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    return indices;
}

// The indices in [from, to] at which `test` changes from the index before,
// with `from` itself first: the starts of the runs over which it is constant.
template <class Test>
std::vector<int> runStarts(const std::vector<int>& indices, int from, int to, const Test& test) {
    std::vector<int> starts{from};
    int previous = from;
    for (int i : indices) {
        if (i <= from)
            continue;
        const int here = std::min(i, to);
        if (test(previous) != test(here)) {
            const bool at = test(here);
            starts.push_back(firstHolding(previous, here, [&](int k) { return test(k) == at; }));
        }
        previous = here;
        if (i >= to)
            break;
    }
    return starts;
}

// The margins from the grid searched; none when a point the search reads
// fails (the caller then reads every point).
std::optional<LoopMargins> searched(Grid& grid, LoopMargins m) {
    const auto gain = [&](int i) { return grid.at(i).gain; };
    const auto phase = [&](int i) { return grid.at(i).phase; };
    const int last = grid.last();
    const std::vector<int> indices = searchedIndices(last, gain, phase);
    m.gainAtEnd = gain(last);

    // The highest fall of the gain through 0 dB.
    const auto aboveZero = [&](int i) { return gain(i) > 0; };
    std::optional<int> crossing;
    for (std::size_t j = indices.size() - 1; j > 0 && !crossing; --j)
        if (aboveZero(indices[j - 1]) && !aboveZero(indices[j]))
            crossing =
                firstHolding(indices[j - 1], indices[j], [&](int i) { return !aboveZero(i); });
    if (grid.failed())
        return std::nullopt;
    if (!crossing)
        return m;
    const SweepPoint before = grid.at(*crossing - 1);
    const SweepPoint after = grid.at(*crossing);
    const Crossing cut =
        interpolate(before, after, before.gain, after.gain, before.phase, after.phase);
    m.crossover = cut.frequency;
    m.phaseMargin = cut.other;

    // From the crossover up, the first fall of the phase value through 0.
    const auto phaseAbove = [&](int i) { return phase(i) > 0; };
    for (int start : runStarts(indices, *crossing - 1, last, phaseAbove)) {
        if (start > *crossing - 1 && !phaseAbove(start)) {
            const SweepPoint& a = grid.at(start - 1);
            const SweepPoint& b = grid.at(start);
            const Crossing turn = interpolate(a, b, a.phase, b.phase, a.gain, b.gain);
            m.phaseCrossover = turn.frequency;
            m.gainMargin = -turn.other;
            break;
        }
    }

    // Below the crossover, the runs of points with the phase below 0 and the
    // gain above 0 dB, from the changes of sign of each.
    const int below = *crossing - 1;
    const auto conditional = [&](int i) { return phase(i) < 0 && gain(i) > 0; };
    std::vector<int> starts = runStarts(indices, 0, below, [&](int i) { return phase(i) < 0; });
    const std::vector<int> gainStarts = runStarts(indices, 0, below, aboveZero);
    starts.insert(starts.end(), gainStarts.begin(), gainStarts.end());
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    starts.push_back(below + 1);
    for (std::size_t r = 0; r + 1 < starts.size(); ++r) {
        const int from = starts[r], to = starts[r + 1] - 1;
        if (!conditional(from))
            continue;
        if (!m.conditionalFrom)
            m.conditionalFrom = grid.at(from).frequency;
        m.conditionalTo = grid.at(to).frequency;
        // The least gain of the run: from the least of its ends and the
        // searched points within it, down the grid to where the gain turns.
        int least = gain(from) <= gain(to) ? from : to;
        for (int i : indices)
            if (i > from && i < to && gain(i) < gain(least))
                least = i;
        for (const int step : {-1, 1})
            while (least + step >= from && least + step <= to && gain(least + step) < gain(least))
                least += step;
        m.conditionalGain = std::min(m.conditionalGain.value_or(gain(least)), gain(least));
    }
    if (grid.failed())
        return std::nullopt;
    return m;
}

} // namespace

std::optional<LoopMargins> AnalyseLoop(const SweepPass& pass, double switchingFrequency,
                                       GridReading reading) {
    if (!pass.model || !(switchingFrequency > 2 * SweepStart))
        return std::nullopt;
    LoopMargins m;
    m.sweepEnd = switchingFrequency / 2;
    if (pass.crossover)
        m.pageCutFrequency = pass.crossover->frequency;
    for (std::size_t i = 1; i < pass.points.size(); ++i)
        if ((pass.points[i - 1].gain > 0) != (pass.points[i].gain > 0))
            m.pageSweepCrosses = true;

    Grid grid(*pass.model, m.sweepEnd);
    if (reading == GridReading::Searched)
        if (const auto margins = searched(grid, m))
            return margins;
    const std::vector<SweepPoint> points = grid.all();
    if (points.empty())
        return std::nullopt;
    return fromPoints(points, m);
}

} // namespace norix
