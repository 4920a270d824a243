#include "bodeplot.h"

#include <cmath>

namespace norix {

namespace {

constexpr double PlotShare = 0.65; // of the picture, in each direction
constexpr int Decades = 5;
constexpr double WideScaleAbove = 80; // dB at 1 Hz

constexpr double TitleFontSize = 14;
constexpr double LegendFontSize = 6;

// Decade label k sits this far left of its grid line, so it reads centred.
constexpr std::array<double, 6> DecadeLabelShift = {30, 80, 100, 130, 180, 200};

const BodeScale GainNormal{"Gain Bode Plot", "dB", 20, {"-40", "-20", "0", "20", "40", "60", "80"}};
const BodeScale GainWide{"Gain Bode Plot", "dB", 40, {"-80", "-40", "0", "40", "80", "120", "160"}};
const BodeScale Phase{
    "Phase Bode Plot", "Deg", 50, {"-100", "-50", "0", "50", "100", "150", "200"}};

double Whole(double twips) {
    return std::nearbyint(twips);
}

void AddText(BodeDrawing& drawing, double x, double y, std::string_view text, double size = 0,
             bool bold = false) {
    drawing.texts.push_back(BodeText{x, y, std::string(text), size, bold});
}

void AddLine(BodeDrawing& drawing, double x1, double y1, double x2, double y2,
             int color = BodeForeground, int width = 1, bool dotted = false) {
    drawing.lines.push_back(BodeLine{x1, y1, x2, y2, color, width, dotted});
}

// The curve of one pass in one plot: the first point starts it, every later
// point extends it.
BodeCurve CurveOf(const SweepPass& pass, const BodeDrawing& drawing, bool gain, int color,
                  bool dotted) {
    BodeCurve curve;
    curve.color = color;
    curve.width = 2;
    curve.dotted = dotted;
    curve.points.reserve(pass.points.size());
    for (const SweepPoint& point : pass.points) {
        const double value = gain ? point.gain : point.phase;
        if (!std::isfinite(value) || !(point.frequency > 0))
            continue;
        curve.points.push_back(
            {BodeX(drawing.frame, point.frequency), BodeY(drawing.frame, *drawing.scale, value)});
    }
    return curve;
}

void AddLegend(BodeDrawing& drawing) {
    const BodeFrame& f = drawing.frame;
    AddLine(drawing, f.x1 + 250, f.y0, f.x1 + 800, f.y0, BodeNominalColor, 2, false);
    AddLine(drawing, f.x1 + 250, f.y0 + 1000, f.x1 + 800, f.y0 + 1000, BodeMinimumColor, 2, true);
    AddText(drawing, f.x1 + 50, f.y0 + 100, "@ PwMax", LegendFontSize);
    AddText(drawing, f.x1 + 50, f.y0 + 1100, "@ PwMin", LegendFontSize);
}

} // namespace

BodeFrame BodeFrameOf(double width, double height, int divisions) {
    BodeFrame f;
    f.W = width;
    f.H = height;
    f.divisions = divisions > 0 ? divisions : 6;
    f.x0 = width / 2 - PlotShare * width / 2;
    f.x1 = width / 2 + PlotShare * width / 2;
    f.y0 = height / 2 - PlotShare * height / 2;
    f.y1 = height / 2 + PlotShare * height / 2;
    f.dx = (f.x1 - f.x0) / Decades;
    f.dy = (f.y1 - f.y0) / f.divisions;
    return f;
}

const BodeScale& GainNormalScale() {
    return GainNormal;
}

const BodeScale& GainWideScale() {
    return GainWide;
}

const BodeScale& PhaseScale() {
    return Phase;
}

const BodeScale& ChooseGainScale(const SweepPass& nominal) {
    if (!nominal.points.empty() && nominal.points.front().gain > WideScaleAbove)
        return GainWide;
    return GainNormal;
}

double BodeX(const BodeFrame& frame, double frequency) {
    return Whole(frame.x0 + frame.dx * std::log10(frequency));
}

double BodeY(const BodeFrame& frame, const BodeScale& scale, double value) {
    return Whole(frame.y1 - frame.dy * (value / scale.step + 2));
}

void CompeDrawAxes(BodeDrawing& drawing, double width, double height, const BodeScale& scale,
                   int divisions) {
    drawing = BodeDrawing{};
    drawing.frame = BodeFrameOf(width, height, divisions);
    drawing.scale = &scale;
    const BodeFrame& f = drawing.frame;

    AddText(drawing, width / 2 - 1100, 0.03 * height, scale.title, TitleFontSize, true);
    for (int k = 0; k < 7; ++k)
        AddText(drawing, f.x0 - 350, f.y1 - k * f.dy - 100,
                scale.labels[static_cast<std::size_t>(k)]);
    AddText(drawing, f.x0 - 800, height / 2 - 100, scale.yTitle);
    AddText(drawing, width / 2 - 300, f.y1 + 300, BodeXTitle);
    for (int k = 0; k < Decades + 1; ++k)
        AddText(drawing, f.x0 + k * f.dx - DecadeLabelShift[static_cast<std::size_t>(k)], f.y1 + 30,
                BodeDecadeLabels[static_cast<std::size_t>(k)]);

    // Border, then the grid: the last line of each lies on the border.
    AddLine(drawing, f.x0, f.y0, f.x1, f.y0);
    AddLine(drawing, f.x1, f.y0, f.x1, f.y1);
    AddLine(drawing, f.x1, f.y1, f.x0, f.y1);
    AddLine(drawing, f.x0, f.y1, f.x0, f.y0);
    for (int k = 1; k <= Decades; ++k)
        AddLine(drawing, f.x0 + k * f.dx, f.y0, f.x0 + k * f.dx, f.y1);
    for (int k = 1; k <= f.divisions; ++k)
        AddLine(drawing, f.x0, f.y0 + k * f.dy, f.x1, f.y0 + k * f.dy);
}

BodePlots DrawBodePlots(const CompensationOutcome& outcome, double width, double height) {
    BodePlots plots;
    CompeDrawAxes(plots.phase, width, height, PhaseScale());
    // The minimum-power pass keeps the scale the nominal pass chose.
    CompeDrawAxes(plots.gain, width, height, ChooseGainScale(outcome.nominal));

    for (BodeDrawing* drawing : {&plots.gain, &plots.phase}) {
        const bool gain = drawing == &plots.gain;
        drawing->curves.push_back(
            CurveOf(outcome.nominal, *drawing, gain, BodeNominalColor, false));
        drawing->curves.push_back(CurveOf(outcome.minimum, *drawing, gain, BodeMinimumColor, true));
        AddLegend(*drawing);
    }
    return plots;
}

} // namespace norix
