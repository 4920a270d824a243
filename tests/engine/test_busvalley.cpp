// The bus-valley search against the full scan it stands in for: the scan
// instants, the search on made-up gap sequences, and whole design runs on the
// fixtures and on designs at the edges, which must agree to the last bit.

#include "busvalley.h"
#include "designengine.h"
#include "fixturedesigns.h"
#include "workeddesign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace norix;

namespace {

TEST(ScanInstants, EqualTheStepsSummedOneByOne) {
    struct Case {
        double first, step;
        int count;
    };
    const double unit = std::ldexp(1.0, -52); // the spacing of doubles in [1, 2)
    const std::vector<Case> cases = {
        // The engine's four series: result page, sweep and waveforms, 50 and 60 Hz.
        {0.005, 0.0000025, 2000},
        {0.00416, 0.0000025, 1640},
        {0.005, 0.00001, 500},
        {0.00416, 0.00001, 410},
        // Across many binades, and a first instant that is a power of two.
        {0.005, 0.00001, 32767},
        {0.0078125, 0.0000025, 3000},
        // Steps that round to half the spacing, a tie each time.
        {1.0, unit / 2, 100},
        {1.0, 1.5 * unit, 100},
        {1.0 + unit, 2.5 * unit, 100},
        // A step of exactly the spacing, and steps as large as the instant.
        {1.0, unit, 100},
        {0.75, 0.25, 40},
        {0.3, 0.3, 40},
        // Nothing to split into runs: summed one by one.
        {0.0, 0.00001, 500},
        {-0.005, 0.00001, 500},
        {1e-310, 1e-312, 100},
        {0.005, 0.0, 10},
        {0.005, 0.00001, 1},
        {0.005, 0.00001, 0},
    };
    for (const Case& c : cases) {
        const ScanInstants instants(c.first, c.step, c.count);
        ASSERT_EQ(instants.count(), std::max(c.count, 0));
        double t = c.first;
        for (int j = 1; j <= c.count; ++j) {
            ASSERT_EQ(instants.at(j), t) << c.first << " + " << c.step << " at step " << j;
            t += c.step;
        }
    }
}

// A made-up search: the capacitor's radicand and the mains per step.
struct Sequence {
    const char* name;
    std::vector<double> radicand;
    std::vector<double> line;
    ValleyScan start;
    bool ordered = true;  // as the caller would declare it
    bool searched = true; // whether the bisection decides (else the full scan)
};

ValleyScan find(const Sequence& s, ValleyMethod method) {
    return FindValley(
        static_cast<int>(s.line.size()), s.start,
        [&](int j) { return s.radicand[static_cast<std::size_t>(j - 1)]; },
        [&](int j) { return s.line[static_cast<std::size_t>(j - 1)]; }, s.ordered, method);
}

// Radicands of a capacitor at `volts` for as many steps, empty after them.
std::vector<double> capacitor(std::vector<double> volts, std::size_t count) {
    std::vector<double> radicand(count, -1);
    for (std::size_t i = 0; i < volts.size(); ++i)
        radicand[i] = volts[i] * volts[i];
    return radicand;
}

std::vector<double> ramp(double from, double by, std::size_t count) {
    std::vector<double> values;
    for (std::size_t i = 0; i < count; ++i)
        values.push_back(from + by * static_cast<double>(i));
    return values;
}

TEST(FindValley, FindsTheFirstSmallestGapOfTheFullScan) {
    const std::size_t n = 200;
    const std::vector<double> falling = capacitor(ramp(300, -0.5, n), n); // 300 V down to 200.5 V
    ValleyScan carried;
    carried.bestIndex = 7;
    carried.capacitorVoltage = 42;
    ValleyScan hintLeft = carried, hintRight = carried, hintOutside = carried;
    hintLeft.crossing = 190;
    hintRight.crossing = 3;
    hintOutside.crossing = 5000;
    const std::vector<Sequence> sequences = {
        {"crossing", falling, ramp(0, 2, n), {}},
        {"crossing from a hint far right", falling, ramp(0, 2, n), hintLeft},
        {"crossing from a hint far left", falling, ramp(0, 2, n), hintRight},
        {"hint outside the steps", falling, ramp(0, 2, n), hintOutside},
        // Vl - Vc: -2, -1, 0, 1 ...: the exact meeting.
        {"meets exactly", capacitor(std::vector<double>(n, 100), n), ramp(98, 1, n), {}},
        // -1 then +1: equal gaps either side, the first one counts.
        {"equal gaps either side",
         capacitor(std::vector<double>(n, 100), n),
         [&] {
             std::vector<double> line(n, 101);
             std::fill(line.begin(), line.begin() + 50, 99);
             return line;
         }(),
         {}},
        // The difference stays level before the crossing: the first level step.
        {"level before the crossing",
         capacitor(std::vector<double>(n, 100), n),
         [&] {
             std::vector<double> line = ramp(0, 1, n);
             std::fill(line.begin() + 60, line.begin() + 120, 99.5);
             return line;
         }(),
         {}},
        {"never meets", falling, std::vector<double>(n, 10), carried},
        {"never meets, closest at the end", falling, std::vector<double>(n, 150), carried},
        {"met from the first step", capacitor(std::vector<double>(n, 1), n), ramp(50, 1, n), {}},
        {"always 100 V or more apart", falling, std::vector<double>(n, 400), carried},
        {"single step", capacitor({100}, 1), {99}, {}},
        // Empty from step 120: the capacitor keeps step 119's voltage.
        {"empties", capacitor(ramp(300, -2, 119), n), ramp(0, 0.5, n), carried},
        // Empty from the first step: the voltage the previous search left.
        {"empty throughout", capacitor({}, n), ramp(0, 1, n), carried},
        {"empty throughout, infinite radicand",
         std::vector<double>(n, -std::numeric_limits<double>::infinity()), ramp(0, 1, n), carried},
        // Declared ordered but not: the values seen give it away.
        {"falls", capacitor(std::vector<double>(n, 100), n), ramp(199, -1, n), {}, true, false},
        {"full again after empty",
         [&] {
             std::vector<double> radicand = capacitor({}, n);
             radicand.back() = 1e4;
             return radicand;
         }(),
         ramp(0, 1, n),
         {},
         true,
         false},
        {"not a number", falling, std::vector<double>(n, std::nan("")), carried, true, false},
        {"not ordered", falling, ramp(400, -2, n), {}, false, false},
    };
    for (const Sequence& s : sequences) {
        const ValleyScan scanned = find(s, ValleyMethod::FullScan);
        const ValleyScan searched = find(s, ValleyMethod::Search);
        EXPECT_EQ(searched.bestIndex, scanned.bestIndex) << s.name;
        EXPECT_EQ(searched.capacitorVoltage, scanned.capacitorVoltage) << s.name;
        EXPECT_EQ(searched.crossing != 0, s.searched) << s.name;
    }
}

// Two engines, one searching and one scanning every step, run alike.
struct EnginePair {
    DesignEngine search{NumberLocale::point()};
    DesignEngine scan{NumberLocale::point()};
    EnginePair() { scan.setValleyMethod(ValleyMethod::FullScan); }

    void both(const std::function<void(DesignEngine&)>& action) {
        action(search);
        action(scan);
    }
    void expectSame(const std::string& what) const {
        EXPECT_EQ(search.state().Vmin, scan.state().Vmin) << what;
        EXPECT_EQ(search.state().VminCurve, scan.state().VminCurve) << what;
        EXPECT_EQ(search.result().Graph8Vd, scan.result().Graph8Vd) << what;
        EXPECT_TRUE(search.state() == scan.state()) << what;
        EXPECT_TRUE(search.result() == scan.result()) << what;
        EXPECT_TRUE(search.view() == scan.view()) << what;
    }
};

// A run, then the waveforms at every mains voltage the lists offer and a few
// they do not, then a pick of the largest standard capacitor and a run.
void compareRuns(const DesignSpec& typed, const std::string& name,
                 const std::function<void(EngineState&)>& tweak = {}) {
    EnginePair engines;
    DesignSpec spec;
    engines.both([&](DesignEngine& engine) {
        spec = typed;
        engine.ValidateSpecification(spec, {});
        engine.RunDesignEngine(spec);
        if (tweak) {
            tweak(engine.mutableState());
            engine.RunDesignEngine(spec);
        }
    });
    engines.expectSame(name);
    std::vector<std::string> voltages = engines.search.mainsVoltageChoices();
    for (const char* odd : {"0", "1", "-5", "-1e200", "1e-300"})
        voltages.push_back(odd);
    for (const std::string& voltage : voltages) {
        engines.both([&](DesignEngine& engine) {
            engine.DrawWaveforms(spec, WaveformSource::OverviewList, voltage);
        });
        engines.expectSame(name + " at " + voltage + " V");
    }
    engines.both([&](DesignEngine& engine) { engine.PickStandardCapacitor(spec, "440"); });
    engines.expectSame(name + " with 440 uF");
}

TEST(FindValley, DesignRunsOnTheFixturesAgreeWithTheFullScan) {
    int compared = 0;
    for (const test::NamedSpec& fixture : test::AcceptedFixtureSpecs()) {
        compareRuns(fixture.spec, fixture.name);
        ++compared;
    }
    EXPECT_GE(compared, 15);
}

TEST(FindValley, DesignRunsAtTheEdgesAgreeWithTheFullScan) {
    using test::givenTransformerSpec;
    using test::workedSpec;
    struct Edge {
        const char* name;
        std::function<void(DesignSpec&)> change;
        std::function<void(EngineState&)> tweak;
    };
    const std::vector<Edge> edges = {
        {"worked", {}, {}},
        {"given transformer", [](DesignSpec& s) { s = givenTransformerSpec(); }, {}},
        {"60 Hz", [](DesignSpec& s) { s.LineFrequency = LineFrequency::Hz60; }, {}},
        {"60 Hz, 195 to 300 V",
         [](DesignSpec& s) {
             s.LineFrequency = LineFrequency::Hz60;
             s.VoltMin = "195";
             s.VoltMax = "300";
         },
         {}},
        {"largest ripple", [](DesignSpec& s) { s.Inripple = "100"; }, {}},
        {"smallest ripple", [](DesignSpec& s) { s.Inripple = "10"; }, {}},
        {"heavy load at low efficiency",
         [](DesignSpec& s) {
             s.OutPw = "100";
             s.Effi = "0.3";
             s.Inripple = "100";
         },
         {}},
        {"capacitor empty at once",
         {},
         [](EngineState& st) {
             st.C2Chosen = 1;
             st.C2Selected = 1e-12;
         }},
        {"no capacitor",
         {},
         [](EngineState& st) {
             st.C2Chosen = 1;
             st.C2Selected = 0;
         }},
        {"negative capacitor",
         {},
         [](EngineState& st) {
             st.C2Chosen = 1;
             st.C2Selected = -150e-6;
         }},
        {"no line frequency",
         {},
         [](EngineState& st) {
             st.C2Chosen = 1;
             st.LineFrequency = LineFrequency{};
         }},
        {"negative line frequency",
         {},
         [](EngineState& st) {
             st.C2Chosen = 1;
             st.LineFrequency = static_cast<LineFrequency>(-50);
         }},
        {"phase past the peak",
         {},
         [](EngineState& st) {
             st.C2Chosen = 1;
             st.Tquarter = 0.009;
         }},
        // Orders the search would get wrong without the check of the phase.
        {"phase over the peak and down, capacitor empty",
         {},
         [](EngineState& st) {
             st.C2Chosen = 1;
             st.C2Selected = 1e-12;
             st.Tquarter = 0.003;
             st.LineFrequency = static_cast<LineFrequency>(100);
         }},
        {"phase falling",
         {},
         [](EngineState& st) {
             st.C2Chosen = 1;
             st.C2Selected = 1e-6;
             st.Tquarter = 0.008;
             st.LineFrequency = static_cast<LineFrequency>(-50);
         }},
        {"no quarter period",
         {},
         [](EngineState& st) {
             st.C2Chosen = 1;
             st.Tquarter = 0;
         }},
        {"no steps",
         {},
         [](EngineState& st) {
             st.C2Chosen = 1;
             st.VminSteps = 0;
             st.CurveVminSteps = 0;
         }},
        {"long searches",
         {},
         [](EngineState& st) {
             st.C2Chosen = 1;
             st.VminSteps = 32767;
             st.CurveVminSteps = 32767;
         }},
        {"letters", [](DesignSpec& s) { s.OutPw = s.Effi = "abc"; }, {}},
        {"zeros",
         [](DesignSpec& s) {
             s = givenTransformerSpec();
             s.VoltMin = s.OutPw = s.Swfrequ = "0";
         },
         {}},
        {"huge mains", [](DesignSpec& s) { s.VoltMin = "100000"; }, {}},
    };
    for (const Edge& edge : edges) {
        DesignSpec spec = workedSpec();
        if (edge.change)
            edge.change(spec);
        compareRuns(spec, edge.name, edge.tweak);
    }
}

} // namespace
