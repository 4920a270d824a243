// The Bode plots as data: frame geometry, scales, point positions, curves
// and legend. No pixels: the painter draws exactly these items.

#include "bodeplot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace norix;

namespace {

SweepPass PassOf(std::initializer_list<SweepPoint> points) {
    SweepPass pass;
    pass.points = points;
    return pass;
}

// A pass over the real sweep frequencies with a falling gain and a flat phase.
SweepPass FullPass(double gainAt1Hz, double phase) {
    SweepPass pass;
    for (double f : SweepFrequencies())
        pass.points.push_back({f, gainAt1Hz - 20 * std::log10(f), phase});
    return pass;
}

// The last text item reading `text` (the decade label "100" follows the Y label "100").
const BodeText* FindText(const BodeDrawing& drawing, std::string_view text) {
    const auto it = std::find_if(drawing.texts.rbegin(), drawing.texts.rend(),
                                 [&](const BodeText& t) { return t.text == text; });
    return it == drawing.texts.rend() ? nullptr : &*it;
}

} // namespace

TEST(BodePlot, FrameGeometryIsTheMiddle65PercentInFiveDecadesAndNDivisions) {
    struct Case {
        double W, H;
        int N;
        double x0, x1, y0, y1, dx, dy;
    };
    const Case cases[] = {
        {10000, 6000, 6, 1750, 8250, 1050, 4950, 1300, 650},
        {13800, 6430, 6, 2415, 11385, 1125.25, 5304.75, 1794, 696.583333},
        {2000, 1000, 4, 350, 1650, 175, 825, 260, 162.5},
    };
    for (const Case& c : cases) {
        const BodeFrame f = BodeFrameOf(c.W, c.H, c.N);
        EXPECT_DOUBLE_EQ(f.x0, c.x0);
        EXPECT_DOUBLE_EQ(f.x1, c.x1);
        EXPECT_DOUBLE_EQ(f.y0, c.y0);
        EXPECT_DOUBLE_EQ(f.y1, c.y1);
        EXPECT_DOUBLE_EQ(f.dx, c.dx);
        EXPECT_NEAR(f.dy, c.dy, 1e-6);
    }
}

TEST(BodePlot, GainScaleFollowsTheNominalGainAt1Hz) {
    struct Case {
        SweepPass nominal;
        const BodeScale* scale;
    };
    const Case cases[] = {
        {PassOf({{1, 80, 0}, {5, 200, 0}}),
         &GainNormalScale()}, // exactly 80 dB keeps the normal scale
        {PassOf({{1, 80.01, 0}, {5, 10, 0}}), &GainWideScale()}, // only the first point counts
        {PassOf({{1, -300, 0}}), &GainNormalScale()},
        {SweepPass{}, &GainNormalScale()}, // nothing computed: an empty normal frame
    };
    for (const Case& c : cases)
        EXPECT_EQ(&ChooseGainScale(c.nominal), c.scale);

    // The minimum-power pass keeps the nominal pass's choice.
    CompensationOutcome outcome;
    outcome.nominal = PassOf({{1, 50, 0}, {10, 30, 0}});
    outcome.minimum = PassOf({{1, 150, 0}, {10, 130, 0}});
    EXPECT_EQ(DrawBodePlots(outcome, 10000, 6000).gain.scale, &GainNormalScale());
    outcome.nominal.points.front().gain = 81;
    const BodePlots wide = DrawBodePlots(outcome, 10000, 6000);
    EXPECT_EQ(wide.gain.scale, &GainWideScale());
    EXPECT_EQ(wide.gain.texts[1].text, "-80");
    EXPECT_EQ(wide.gain.texts[7].text, "160");
}

TEST(BodePlot, ValuesAndFrequenciesMapToWholeTwips) {
    const BodeFrame f = BodeFrameOf(10000, 6000);
    struct Case {
        const BodeScale* scale;
        double value, y;
    };
    const Case cases[] = {
        {&GainNormalScale(), 0, 4950 - 2 * 650}, // 0 dB two divisions above the bottom
        {&PhaseScale(), 0, 4950 - 2 * 650},
        {&GainNormalScale(), 80, 1050},
        {&GainNormalScale(), -40, 4950},
        {&GainWideScale(), 160, 1050},
        {&PhaseScale(), -100, 4950},
        {&PhaseScale(), 10, 3650 - 130},
        {&GainNormalScale(), 1, 3618},             // 3617.5, rounded
        {&GainNormalScale(), 200, 1050 - 6 * 650}, // not clipped
    };
    for (const Case& c : cases)
        EXPECT_EQ(BodeY(f, *c.scale, c.value), c.y) << c.scale->step << " " << c.value;
    EXPECT_EQ(BodeX(f, 1), 1750);
    EXPECT_EQ(BodeX(f, 100000), 8250);
    EXPECT_EQ(BodeX(f, 1000), 1750 + 3 * 1300);
    EXPECT_EQ(BodeX(f, 5), std::nearbyint(1750 + 1300 * std::log10(5.0)));
}

TEST(BodePlot, FrameTextsBorderAndGrid) {
    BodeDrawing d;
    CompeDrawAxes(d, 10000, 6000, PhaseScale());
    ASSERT_NE(FindText(d, "Phase Bode Plot"), nullptr);
    const BodeText& title = *FindText(d, "Phase Bode Plot");
    EXPECT_EQ(title.x, 5000 - 1100);
    EXPECT_EQ(title.y, 0.03 * 6000);
    EXPECT_EQ(title.fontSize, 14);
    EXPECT_TRUE(title.bold);
    for (int k = 0; k < 7; ++k) {
        const BodeText* label = &d.texts[1 + k];
        EXPECT_EQ(label->text, PhaseScale().labels[k]);
        EXPECT_EQ(label->x, 1750 - 350);
        EXPECT_EQ(label->y, 4950 - k * 650 - 100);
        EXPECT_FALSE(label->bold);
    }
    EXPECT_EQ(FindText(d, "Deg")->x, 1750 - 800);
    EXPECT_EQ(FindText(d, "Frequency (Hz)")->y, 4950 + 300);
    const double shift[] = {30, 80, 100, 130, 180, 200};
    for (int k = 0; k < 6; ++k) {
        const BodeText* label = FindText(d, BodeDecadeLabels[k]);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->x, 1750 + k * 1300 - shift[k]);
        EXPECT_EQ(label->y, 4950 + 30);
    }
    // Four border sides, five decade lines, six division lines; all thin, solid, foreground.
    ASSERT_EQ(d.lines.size(), 4u + 5u + 6u);
    for (const BodeLine& line : d.lines) {
        EXPECT_EQ(line.width, 1);
        EXPECT_FALSE(line.dotted);
        EXPECT_EQ(line.color, BodeForeground);
    }
    EXPECT_EQ(d.lines[4 + 4].x1, 8250); // the last decade line lies on the right border
    EXPECT_EQ(d.lines.back().y1, 4950); // the last division line on the bottom border
    EXPECT_TRUE(d.curves.empty());
}

TEST(BodePlot, CurvesOfBothPassesAndTheLegend) {
    CompensationOutcome outcome;
    outcome.nominal = FullPass(60, 90);
    outcome.minimum = FullPass(40, 120);
    outcome.minimum.points.erase(outcome.minimum.points.begin() + 10); // a failed point is left out
    const BodePlots plots = DrawBodePlots(outcome, 10000, 6000);

    for (const BodeDrawing* d : {&plots.gain, &plots.phase}) {
        ASSERT_EQ(d->curves.size(), 2u);
        const BodeCurve& nominal = d->curves[0];
        const BodeCurve& minimum = d->curves[1];
        EXPECT_EQ(nominal.points.size(), 270u);
        EXPECT_EQ(minimum.points.size(), 269u);
        EXPECT_EQ(nominal.color, 9);
        EXPECT_FALSE(nominal.dotted);
        EXPECT_EQ(minimum.color, 13);
        EXPECT_TRUE(minimum.dotted);
        EXPECT_EQ(nominal.width, 2);
        EXPECT_EQ(nominal.points.front()[0], d->frame.x0);
        // The sweep ends at 20 095 Hz, about 4.3 decades in: the last decade stays empty.
        EXPECT_EQ(nominal.points.back()[0], std::nearbyint(1750 + 1300 * std::log10(20095.0)));
        EXPECT_LT(nominal.points.back()[0], d->frame.x0 + 4.31 * d->frame.dx);

        // Legend: a solid light-blue and a dotted light-magenta sample right of the frame.
        const BodeLine& pwMax = d->lines[d->lines.size() - 2];
        const BodeLine& pwMin = d->lines.back();
        EXPECT_EQ(pwMax.x1, 8250 + 250);
        EXPECT_EQ(pwMax.x2, 8250 + 800);
        EXPECT_EQ(pwMax.y1, 1050);
        EXPECT_EQ(pwMax.color, 9);
        EXPECT_FALSE(pwMax.dotted);
        EXPECT_EQ(pwMin.y1, 1050 + 1000);
        EXPECT_EQ(pwMin.color, 13);
        EXPECT_TRUE(pwMin.dotted);
        EXPECT_EQ(pwMin.width, 2);
        const BodeText* max = FindText(*d, "@ PwMax");
        const BodeText* min = FindText(*d, "@ PwMin");
        ASSERT_TRUE(max && min);
        EXPECT_EQ(max->x, 8250 + 50);
        EXPECT_EQ(max->y, 1050 + 100);
        EXPECT_EQ(min->y, 1050 + 1100);
        EXPECT_EQ(max->fontSize, 6);
    }
    // Gain at 1 Hz: 60 dB three divisions above the 0 dB line; phase 90 degrees.
    EXPECT_EQ(plots.gain.curves[0].points.front()[1], 3650 - 3 * 650);
    EXPECT_EQ(plots.phase.curves[0].points.front()[1], 3650 - 1.8 * 650);
    EXPECT_EQ(plots.gain.texts.front().text, "Gain Bode Plot");
}
