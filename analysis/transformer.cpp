// The transformer construction sheet. The physics, each from the textbooks:
// - whole turns: the secondary rounded down and up, the primary rounded to
//   keep the turns ratio, and the pair whose reflected voltage is closest to
//   the design's kept, never with fewer primary turns than the design's peak
//   flux density allows;
// - gap: L = mu0 N^2 Ae F / (lg + le / mu_r) with the fringing factor
//   F = 1 + lg / sqrt(Ae) ln(2 G / lg) (G the window height);
// - wire: copper area from the current density, strands under twice the skin
//   depth so that skin effect stays small, many fine strands a Litz wire;
//   the lowest current density whose winding stack fits the former is taken;
// - AC resistance: Dowell's factor per harmonic of the winding current, the
//   layer thickness being the round wire's equivalent square (sqrt(pi)/2 d)
//   with the layer's porosity;
// - core loss: the modified Steinmetz equation, Pv = k feq^(alpha-1) B^beta f,
//   feq = 2 / pi^2 (1 / t_rise + 1 / t_fall) for the triangular flux swing;
// - leakage: mu0 Np^2 lw / (M^2 bw) (sum h / 3 + sum of the insulation
//   between windings), M the number of primary-secondary interfaces.

#include "transformer.h"

#include "catalogue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>

namespace norix {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Mu0 = 4e-7 * Pi;
constexpr double OutputRectifierDrop = 0.7; // V, as the method's turns
constexpr double AuxVoltagePrimary = 13.7;  // V with its rectifier, as the method's
constexpr double AuxVoltageSecondary = 10.7;
constexpr double FerritePermeability = 2000; // initial permeability of the power grades offered
constexpr double GapTolerance = 0.02;        // mm, a ground or spacer gap as usually held
constexpr double PermeabilityTolerance = 0.25;
constexpr double DesignLeakageShare = 0.02; // the method's leakage, 2 % of Lp
constexpr int HarmonicCount = 40;
constexpr int MostStrands = 6;       // beyond this a Litz wire is the practical choice
constexpr double ThinnestWire = 0.2; // mm: finer is hard to wind and to terminate
constexpr int OuterTapeLayers = 2;
// Current densities tried, lowest first (A/mm2).
constexpr double DensityFirst = 3, DensityStep = 0.5, DensityLast = 12;
// Margin tape is chosen over triple-insulated wire while it costs at most a
// quarter more current density (the cheaper wire for a little more loss).
constexpr double MarginDensityAllowance = 1.25;

std::optional<double> read(std::string_view text, const NumberLocale& locale) {
    if (IsEmptyEntry(text))
        return std::nullopt;
    const auto value = TryToNumber(text, locale);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

std::string trimmed(const std::string& value) {
    const auto first = value.find_first_not_of(' ');
    const auto last = value.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
}

std::string fixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

std::string wireDiameter(double d) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", d);
    return buffer;
}

// Creepage for basic insulation, pollution degree 2, material group III
// (IEC 60664-1 Table F.4), by working voltage; reinforced insulation doubles it.
double basicCreepage(double workingVoltage) {
    static constexpr std::pair<double, double> rows[] = {
        {250, 2.5}, {320, 3.2}, {400, 4.0}, {500, 5.0}, {630, 6.3}, {800, 8.0}, {1000, 10.0}};
    for (const auto& [volts, mm] : rows)
        if (workingVoltage <= volts)
            return mm;
    return 12.5;
}

WireChoice chooseWire(double area, double largestStrand, bool tripleInsulated, double skinDepth) {
    WireChoice wire;
    wire.tripleInsulated = tripleInsulated;
    const auto strandArea = [](double d) { return Pi * d * d / 4; };
    // Triple insulation goes round each strand in parallel, or round a Litz bundle.
    const auto finish = [&](const EnamelledWire& w, int strands) {
        wire.copper = w.copper;
        wire.overall = tripleInsulated && !wire.litz ? w.copper + TripleInsulationBuild : w.overall;
        wire.strands = strands;
    };
    for (const EnamelledWire& w : EnamelledWires) {
        if (w.copper < ThinnestWire - 1e-9)
            continue;
        if (w.copper > largestStrand + 1e-9)
            break;
        if (strandArea(w.copper) >= area) {
            finish(w, 1);
            return wire;
        }
    }
    // Strands of the largest diameter under the limit.
    const EnamelledWire* strand = &EnamelledWires.front();
    for (const EnamelledWire& w : EnamelledWires)
        if (w.copper <= largestStrand + 1e-9)
            strand = &w;
    const int strands = static_cast<int>(std::ceil(area / strandArea(strand->copper) - 1e-9));
    if (strands <= MostStrands) {
        finish(*strand, std::max(1, strands));
        return wire;
    }
    // A Litz wire of strands within one skin depth.
    const EnamelledWire* fine = &EnamelledWires.front();
    for (const EnamelledWire& w : EnamelledWires)
        if (w.copper <= skinDepth + 1e-9)
            fine = &w;
    wire.litz = true;
    finish(*fine, static_cast<int>(std::ceil(area / strandArea(fine->copper) - 1e-9)));
    return wire;
}

struct Portion {
    int winding;
    int turns;
    const char* label;
};

// One portion of a winding in the stack, for its copper loss: its DC loss
// and the layers Dowell's factor takes.
struct Share {
    std::size_t winding;
    double dcLoss, dowellLayers;
};

struct Layout {
    std::vector<Winding> windings;
    std::vector<StackItem> stack;
    double height = 0;
    bool fits = false;
    double density = 0;
    // What the copper loss is priced from, once the layout is chosen.
    std::vector<Share> shares;
    double width = 0;     // mm of layer width
    double skinDepth = 0; // mm
};

// The RMS of each harmonic of a winding current (index n, 1 to
// HarmonicCount), computed once for the many wires and layers its copper
// loss is priced for.
using Harmonics = std::array<double, HarmonicCount + 1>;

Harmonics harmonicsOf(const WindingCurrent& current) {
    Harmonics harmonics{};
    for (int n = 1; n <= HarmonicCount; ++n)
        harmonics[static_cast<std::size_t>(n)] = current.harmonicRms(n);
    return harmonics;
}

// Dowell's factor is d (F1(d) + 2 (m^2 - 1) / 3 F2(d)) for m layers; F1
// and F2 depend only on the thickness ratio d.
double dowellF1(double d) {
    return (std::sinh(2 * d) + std::sin(2 * d)) / (std::cosh(2 * d) - std::cos(2 * d));
}
double dowellF2(double d) {
    return (std::sinh(d) - std::sin(d)) / (std::cosh(d) + std::cos(d));
}
double dowellRatio(double delta) {
    return std::max(delta, 1e-3);
}

// A winding's wire in its layer at each harmonic of the switching frequency:
// the thickness ratio with the layer's porosity and F1, F2 there. Whatever
// the layers, so the two halves of the primary share it.
struct WindingSkin {
    bool none = false;        // no current or no layer width: the AC factor is 1
    double strandsAcross = 0; // a Litz wire's strands stack as sqrt(strands) layers, 0 otherwise
    std::array<double, HarmonicCount + 1> d{}, f1{}, f2{};
};

WindingSkin windingSkin(const WindingCurrent& current, const WireChoice& wire, double width,
                        double skinDepth) {
    WindingSkin skin;
    if (current.rms() <= 0 || width <= 0) {
        skin.none = true;
        return skin;
    }
    const double equivalent = std::sqrt(Pi) / 2 * wire.copper;
    const double perLayer =
        wire.litz ? std::sqrt(double(wire.strands)) * std::floor(width / wire.turnWidth())
                  : wire.strands * std::floor(width / wire.turnWidth());
    const double porosity = std::clamp(perLayer * equivalent / width, 0.05, 1.0);
    skin.strandsAcross = wire.litz ? std::sqrt(double(wire.strands)) : 0;
    const double delta = equivalent / skinDepth * std::sqrt(porosity);
    for (std::size_t n = 1; n <= HarmonicCount; ++n) {
        skin.d[n] = dowellRatio(delta * std::sqrt(double(n)));
        skin.f1[n] = dowellF1(skin.d[n]);
        skin.f2[n] = dowellF2(skin.d[n]);
    }
    return skin;
}

// Dowell's factor summed over the harmonics of the winding current: the
// copper loss over the DC loss at the same RMS current.
double acFactor(const WindingCurrent& current, const Harmonics& harmonics, const WindingSkin& skin,
                double layers) {
    if (skin.none)
        return 1;
    const double irms = current.rms();
    const double strandLayers = skin.strandsAcross > 0 ? layers * skin.strandsAcross : layers;
    double power = current.mean() * current.mean();
    for (std::size_t n = 1; n <= HarmonicCount; ++n) {
        const double in = harmonics[n];
        power +=
            in * in *
            (skin.d[n] * (skin.f1[n] + 2 * (strandLayers * strandLayers - 1) / 3 * skin.f2[n]));
    }
    return power / (irms * irms);
}

// The windings laid out at a current density, with their DC losses; the
// copper loss with its AC factor is priced (price()) for the layout chosen.
Layout layOut(const CoreGeometry& core, std::vector<Winding> windings, double density,
              const Insulation& insulation, double frequency, double temperature) {
    Layout out;
    out.density = density;
    const double skin = SkinDepth(frequency, temperature);
    const double width = core.bobbinWidth() - 2 * insulation.margin;
    out.width = width;
    out.skinDepth = skin;
    const bool tiw = insulation.option == InsulationOption::TripleInsulatedSecondary;
    out.fits = width > 0;
    for (std::size_t i = 0; i < windings.size(); ++i) {
        Winding& w = windings[i];
        const double area = w.current.rms() / density;
        w.wire = chooseWire(area, 2 * skin, tiw && i == 1, skin);
        w.currentDensity = w.current.rms() / w.wire.area();
        w.turnsPerLayer = width > 0 ? static_cast<int>(std::floor(width / w.wire.turnWidth())) : 0;
        if (w.turnsPerLayer < 1)
            out.fits = false;
    }
    const int primary = windings[0].turns;
    const std::vector<Portion> portions = {{0, (primary + 1) / 2, "P1"},
                                           {1, windings[1].turns, "S"},
                                           {0, primary / 2, "P2"},
                                           {2, windings[2].turns, "Aux"}};
    const int isolating = insulation.tapeLayers;
    const int tapes[] = {isolating, isolating, 1, OuterTapeLayers};
    double y = 0;
    for (Winding& w : windings) {
        w.layers = 0;
        w.height = 0;
        w.dcResistance = 0;
        w.dcLoss = 0;
        w.copperLoss = 0;
    }
    std::vector<double> turnLengths(windings.size(), 0);
    for (std::size_t p = 0; p < portions.size(); ++p) {
        const Portion& portion = portions[p];
        Winding& w = windings[static_cast<std::size_t>(portion.winding)];
        if (portion.turns > 0 && w.turnsPerLayer > 0) {
            const int layers = (portion.turns + w.turnsPerLayer - 1) / w.turnsPerLayer;
            const double height = layers * w.wire.turnHeight();
            StackItem item;
            item.label = std::string(portion.label) + " " + std::to_string(portion.turns) + " t";
            item.winding = portion.winding;
            item.turns = portion.turns;
            item.layers = layers;
            item.bottom = y;
            item.height = height;
            item.margin = insulation.margin;
            out.stack.push_back(item);
            const double length = core.turnLength(y + height / 2);
            const double resistance = CopperResistivity(temperature) * portion.turns * length *
                                      1e-3 / (w.wire.area() * 1e-6);
            // The outer portions of a split primary each see the field of
            // their own half; the sandwiched secondary sees it rise from both
            // faces, as two halves of half its layers.
            const double dowellLayers = portion.winding == 1 ? std::max(0.5, layers / 2.0) : layers;
            const double irms = w.current.rms();
            w.dcResistance += resistance;
            w.dcLoss += resistance * irms * irms;
            out.shares.push_back({static_cast<std::size_t>(portion.winding),
                                  resistance * irms * irms, dowellLayers});
            w.layers += layers;
            w.height += height;
            turnLengths[static_cast<std::size_t>(portion.winding)] += length * portion.turns;
            y += height;
        }
        const int tape = tapes[p];
        StackItem item;
        item.label = "Tape " + std::to_string(tape) + " x 25 um";
        item.bottom = y;
        item.height = tape * TapeLayer;
        item.margin = 0;
        out.stack.push_back(item);
        y += item.height;
    }
    out.height = y;
    if (y > core.bobbinHeight())
        out.fits = false;
    for (std::size_t i = 0; i < windings.size(); ++i) {
        Winding& w = windings[i];
        w.turnLength = w.turns > 0 ? turnLengths[i] / w.turns : 0;
    }
    out.windings = std::move(windings);
    return out;
}

// The copper loss of each winding of a layout with Dowell's factor over the
// harmonics of its current, and the AC factor it gives.
void price(Layout& layout, const std::vector<Harmonics>& harmonics) {
    std::vector<std::optional<WindingSkin>> skins(layout.windings.size());
    for (const Share& share : layout.shares) {
        Winding& w = layout.windings[share.winding];
        std::optional<WindingSkin>& skin = skins[share.winding];
        if (!skin)
            skin = windingSkin(w.current, w.wire, layout.width, layout.skinDepth);
        w.copperLoss +=
            share.dcLoss * acFactor(w.current, harmonics[share.winding], *skin, share.dowellLayers);
    }
    for (Winding& w : layout.windings) {
        const double irms = w.current.rms();
        w.acFactor = w.dcLoss > 0 ? w.copperLoss / w.dcLoss : 1;
        if (irms <= 0)
            w.acFactor = 1;
    }
}

// Core loss (W) of a flux swing (T) rising in `rise` s and falling in `fall` s
// once per period of `frequency`, in the grade at `temperature`.
double coreLoss(const FerriteGrade& grade, const CoreGeometry& core, double swing, double rise,
                double fall, double frequency, double temperature) {
    if (swing <= 0 || rise <= 0 || fall <= 0)
        return 0;
    const double equivalent = 2 / (Pi * Pi) * (1 / rise + 1 / fall);
    const double density =
        grade.lossDensity(equivalent, swing / 2, temperature) * frequency / equivalent;
    return density * core.ve * 1e-9;
}

} // namespace

double WindingCurrent::rms() const {
    return std::sqrt(std::max(0.0, share) * (start * start + start * end + end * end) / 3);
}

double WindingCurrent::mean() const {
    return share * (start + end) / 2;
}

double WindingCurrent::harmonicRms(int n) const {
    // c_n = integral over the ramp of i(t) e^(-j w t) dt, t in periods,
    // w = 2 pi n, i(t) = a + s t: a (1 - e^(-j w tau)) / (j w)
    // + s (e^(-j w tau) (1 + j w tau) - 1) / w^2.
    if (share <= 0 || n < 1)
        return 0;
    const double w = 2 * Pi * n;
    const double slope = (end - start) / share;
    const std::complex<double> j(0, 1);
    const std::complex<double> turn = std::exp(-j * w * share);
    const std::complex<double> c =
        start * (1.0 - turn) / (j * w) + slope * (turn * (1.0 + j * w * share) - 1.0) / (w * w);
    return std::sqrt(2.0) * std::abs(c);
}

FlybackPoint WindingCurrentsOf(const FlybackWaveforms& w, double frequency) {
    FlybackPoint p;
    p.bus = w.busVoltage;
    p.inputPower = w.primaryMean * w.busVoltage;
    p.frequency = frequency;
    p.continuous = w.continuous;
    p.onTime = w.onTime;
    p.resetTime = w.resetTime;
    p.primary = {w.primaryValley, w.primaryPeak, w.onTime * frequency};
    // The secondary carries the output power (less than the input power):
    // discontinuous, its own triangle to zero, of the share its mean gives;
    // continuous, a ramp over the whole reset time.
    if (!w.continuous) {
        const double share = w.secondaryPeak > 0 ? 2 * w.secondaryMean / w.secondaryPeak : 0;
        p.secondary = {w.secondaryPeak, 0, share};
    } else {
        const double share = w.resetTime * frequency;
        p.secondary = {w.secondaryPeak,
                       share > 0 ? 2 * w.secondaryMean / share - w.secondaryPeak : 0, share};
    }
    p.rippleCurrent = w.primaryPeak - w.primaryValley;
    return p;
}

double DowellFactor(double delta, double layers) {
    const double d = dowellRatio(delta);
    return d * (dowellF1(d) + 2 * (layers * layers - 1) / 3 * dowellF2(d));
}

double TemperatureRise(double loss, double surfaceArea) {
    if (loss <= 0 || surfaceArea <= 0)
        return 0;
    return 450 * std::pow(loss / surfaceArea, 0.826);
}

double WireChoice::area() const {
    return strands * Pi * copper * copper / 4;
}

double WireChoice::turnWidth() const {
    // Strands in parallel lie side by side in the layer; a Litz bundle is
    // round, its strands packed to about 1.15 times their own area, inside
    // its triple insulation where it has one.
    if (litz)
        return 1.15 * std::sqrt(double(strands)) * overall +
               (tripleInsulated ? TripleInsulationBuild : 0);
    return strands * overall;
}

double WireChoice::turnHeight() const {
    return litz ? turnWidth() : overall;
}

std::string WireChoice::text() const {
    const std::string d = wireDiameter(copper) + " mm";
    std::string out = litz ? "Litz " + std::to_string(strands) + " x " + d
                           : (strands > 1 ? std::to_string(strands) + " x " + d : d);
    if (tripleInsulated)
        out += " triple-insulated";
    return out;
}

TransformerConstruction BuildTransformer(const DesignSpec& spec, const DesignEngine& engine) {
    TransformerConstruction t;
    const EngineState& state = engine.state();
    const DesignResult& result = engine.result();
    const NumberLocale& locale = engine.locale();
    const auto number = [&](std::string_view text) { return read(text, locale); };
    t.designed = spec.TransformerDesign;
    t.ambient = TransformerAmbient;

    const auto power = number(spec.OutPw);
    const auto efficiency = number(spec.Effi);
    const auto volts = number(spec.OutVol);
    const auto frequency = number(spec.Swfrequ);
    const auto vdson = number(spec.Vdson);
    const auto ipeakShown = number(result.Ipeak);
    const auto dmaxShown = number(result.Dmax);
    const auto vminShown = number(result.Vmin);
    if (state.Lp <= 0 || state.Vmin <= 0 || !power || !efficiency || !volts || !frequency ||
        !vdson || *efficiency <= 0 || *frequency <= 0) {
        t.notes.push_back("The design has no complete results yet: compute it first.");
        return t;
    }
    t.frequency = *frequency;
    t.lp = state.Lp;
    t.designDmax = dmaxShown.value_or(0);
    t.grade = trimmed(spec.Grade);
    const double lp = state.Lp * 1e-6;
    const double auxVoltage =
        spec.RegulationType == Regulation::Primary ? AuxVoltagePrimary : AuxVoltageSecondary;

    if (t.designed) {
        const bool suggested = spec.CoreChoice == CoreSource::Suggested;
        const std::optional<int> index = suggested ? std::optional<int>(CoreIndexOf(spec.CoreText))
                                                   : CoreIndexForTypedName(spec.TipoCore);
        if (suggested) {
            t.ae = 100 * CoreEffectiveArea(*index);
        } else if (const auto typed = number(spec.Areaequ)) {
            t.ae = 100 * *typed;
        }
        if (index) {
            t.core = &CoreGeometryAt(*index);
            t.hasCore = true;
            t.coreName = std::string(t.core->name);
            if (!suggested && std::fabs(t.core->ae - t.ae) > 0.05 * t.core->ae)
                t.notes.push_back("The typed area of " + fixed(t.ae / 100, 3) +
                                  " cm2 differs from the " + t.coreName + "'s " +
                                  fixed(t.core->ae / 100, 3) +
                                  " cm2: the turns follow the typed area, the winding space the " +
                                  t.coreName + ".");
        } else {
            t.coreName = trimmed(spec.TipoCore);
            t.notes.push_back("The core \"" + t.coreName +
                              "\" is not in the catalogue: no winding space, gap from the area "
                              "alone, no core loss.");
        }
        t.designNp = number(result.Np).value_or(0);
        t.designNs = number(result.Ns).value_or(0);
        const auto flu = number(spec.Flu);
        t.designVor = state.Vreflected;
        if (t.designNp <= 0 || t.designNs <= 0 || !flu || *flu <= 0 || t.ae <= 0) {
            t.notes.push_back("The design has no turns yet: compute it first.");
            return t;
        }
        t.designNaux = t.designNp * auxVoltage / t.designVor;
        t.designGap = number(result.Gap).value_or(0);
        // Fewest primary turns that keep the design's peak flux density.
        const double ipk = ipeakShown.value_or(0);
        t.designFlux = lp * ipk * 1e8 / (t.designNp * t.ae * 1e-2);
        const int fewest =
            std::max(1, static_cast<int>(std::ceil(lp * ipk * 1e8 / (*flu * t.ae * 1e-2) - 1e-9)));
        const double ratio = t.designNp / t.designNs;
        double best = 1e300;
        for (int ns : {int(std::floor(t.designNs)), int(std::ceil(t.designNs))}) {
            if (ns < 1)
                continue;
            for (int np : {int(std::floor(ns * ratio)), int(std::ceil(ns * ratio))}) {
                if (np < fewest)
                    continue;
                const double vor = (*volts + OutputRectifierDrop) * np / ns;
                const double miss = std::fabs(vor - t.designVor);
                if (miss < best - 1e-9 ||
                    (std::fabs(miss - best) <= 1e-9 && np + ns < t.np + t.ns)) {
                    best = miss;
                    t.np = np;
                    t.ns = ns;
                }
            }
        }
        if (t.np == 0) {
            t.ns = std::max(1, int(std::ceil(t.designNs)));
            t.np = std::max(fewest, int(std::lround(t.ns * ratio)));
        }
        t.vor = (*volts + OutputRectifierDrop) * t.np / t.ns;
        t.naux = std::max(1, int(std::lround(t.ns * auxVoltage / (*volts + OutputRectifierDrop))));
        t.designLeakage = DesignLeakageShare * state.Lp;
    } else {
        const auto npns = number(spec.NPNS);
        const auto n2 = number(spec.N2);
        const auto na = number(spec.Na);
        const auto llk = number(spec.Llk);
        if (!npns || !n2 || *npns <= 0 || *n2 <= 0) {
            t.notes.push_back("The given transformer has no turns ratio or secondary turns.");
            return t;
        }
        t.designNs = *n2;
        t.designNp = *npns * *n2;
        t.designNaux = na.value_or(0);
        t.ns = std::max(1, int(std::lround(*n2)));
        t.np = std::max(1, int(std::lround(*npns * *n2)));
        t.naux = na ? int(std::lround(*na)) : 0;
        t.designVor = state.Vreflected;
        t.vor = state.Vreflected;
        t.designLeakage = llk.value_or(0);
        t.leakage = t.designLeakage;
        t.notes.push_back("A given transformer has no core here: no winding space, gap, fill "
                          "or core loss; the wires are chosen for 5 A/mm2.");
    }
    if (vminShown)
        t.dmax = t.vor / (t.vor + *vminShown - *vdson);

    // The true waveforms at the pages' minimum bus, with the whole turns.
    std::optional<FlybackStage> stage = StageOfDesign(spec, engine);
    if (!stage) {
        t.notes.push_back("No flyback waveform at the lowest bus voltage.");
        return t;
    }
    stage->turnsRatio = double(t.np) / t.ns;
    stage->reflected = t.vor;
    const std::optional<FlybackPoint> point =
        WindingCurrentsOf(EstimateWaveforms(*stage, state.Vmin), *frequency);
    if (t.ae > 0) {
        t.peakFlux = lp * point->primary.peak() * 1e8 / (t.np * t.ae * 1e-2);
        t.fluxSwing = lp * point->rippleCurrent * 1e8 / (t.np * t.ae * 1e-2);
    }
    t.al = 1e3 * state.Lp / (double(t.np) * t.np);

    // Gap for the whole turns.
    if (t.ae > 0 && t.designed) {
        const double ae = t.ae;
        const double pathShare = t.core ? t.core->le / FerritePermeability : 0;
        const double window = t.core ? t.core->windowHeight : 0;
        double gap = Mu0 * t.np * t.np * ae * 1e-3 / lp - pathShare;
        for (int i = 0; i < 30 && t.core && gap > 0; ++i) {
            const double fringing = 1 + gap / std::sqrt(ae) * std::log(2 * window / gap);
            gap = Mu0 * t.np * t.np * ae * 1e-3 * fringing / lp - pathShare;
        }
        if (gap > 0) {
            t.gap = gap;
            t.spacer = gap / 2;
            const double magnetic = gap + pathShare;
            t.alTolerance = std::ceil(
                100 * (GapTolerance / magnetic + PermeabilityTolerance * pathShare / magnetic));
        }
    }

    std::vector<Winding> windings(3);
    windings[0].name = "Primary";
    windings[0].turns = t.np;
    windings[0].current = point->primary;
    windings[1].name = "Secondary";
    windings[1].turns = t.ns;
    windings[1].current = point->secondary;
    windings[2].name = "Auxiliary";
    windings[2].turns = t.naux;
    // The device's supply current, drawn while the secondary conducts.
    const double auxMean = ControllerLoss / (auxVoltage - OutputRectifierDrop);
    const double share = point->secondary.share;
    windings[2].current = {auxMean / share, auxMean / share, share};

    const double workingVoltage = number(spec.VoltMax).value_or(250);
    t.insulation.workingVoltage = workingVoltage;
    t.insulation.requiredCreepage = 2 * basicCreepage(workingVoltage);

    if (!t.hasCore) {
        // Wires only, at a moderate current density; no layers or fill.
        constexpr double Density = 5;
        const double skin = SkinDepth(*frequency, t.ambient + 40);
        t.skinDepth = skin;
        for (std::size_t i = 0; i < windings.size(); ++i) {
            Winding& w = windings[i];
            w.wire = chooseWire(w.current.rms() / Density, 2 * skin, false, skin);
            w.currentDensity = w.current.rms() / w.wire.area();
        }
        t.windings = windings;
        t.windingOrder = "P1 - S - P2 - Aux";
        return t;
    }

    const CoreGeometry& core = *t.core;
    Insulation margin = t.insulation;
    margin.option = InsulationOption::MarginTape;
    margin.margin = std::ceil(10 * t.insulation.requiredCreepage / 2 - 1e-9) / 10;
    margin.creepage = 2 * margin.margin;
    margin.tapeLayers = ReinforcedTapeLayers;
    margin.text = "Margin tape of " + fixed(margin.margin, 1) +
                  " mm at both ends of every layer and " + std::to_string(ReinforcedTapeLayers) +
                  " layers of tape between primary and secondary: " + fixed(margin.creepage, 1) +
                  " mm of creepage against the " + fixed(t.insulation.requiredCreepage, 1) +
                  " mm reinforced insulation needs at " + fixed(workingVoltage, 0) + " V.";
    Insulation tiw = t.insulation;
    tiw.option = InsulationOption::TripleInsulatedSecondary;
    tiw.margin = 0;
    tiw.creepage = 0;
    tiw.tapeLayers = 1;
    tiw.text = "Triple-insulated wire for the secondary: its three layers are the reinforced "
               "insulation, no margins; one layer of tape between windings holds them, and the "
               "secondary's ends leave the former in insulating sleeving.";

    // Winding temperature: ambient plus the rise, which depends on the losses.
    const FerriteGrade* grade = FindFerriteGrade(t.grade);
    if (!grade)
        t.notes.push_back("The ferrite grade \"" + t.grade +
                          "\" is not in the catalogue: its core loss is not known.");
    double temperature = t.ambient + 40;
    Layout chosen;
    std::vector<Harmonics> harmonics;
    for (const Winding& w : windings)
        harmonics.push_back(harmonicsOf(w.current));
    for (int pass = 0; pass < 4; ++pass) {
        std::optional<Layout> withMargin, withWire;
        for (double j = DensityFirst; j <= DensityLast + 1e-9; j += DensityStep) {
            if (!withMargin) {
                Layout l = layOut(core, windings, j, margin, *frequency, temperature);
                if (l.fits)
                    withMargin = l;
            }
            if (!withWire) {
                Layout l = layOut(core, windings, j, tiw, *frequency, temperature);
                if (l.fits)
                    withWire = l;
            }
        }
        const bool marginWins =
            withMargin &&
            (!withWire || withMargin->density <= MarginDensityAllowance * withWire->density);
        if (marginWins) {
            chosen = *withMargin;
            t.insulation = margin;
            t.otherOption = tiw.text;
        } else if (withWire) {
            chosen = *withWire;
            t.insulation = tiw;
            t.otherOption =
                withMargin ? margin.text : margin.text + " It does not fit this former.";
        } else {
            chosen = layOut(core, windings, DensityLast, tiw, *frequency, temperature);
            t.insulation = tiw;
            t.otherOption = margin.text;
        }
        price(chosen, harmonics);
        double core_ = 0;
        if (grade && t.fluxSwing > 0)
            core_ = coreLoss(*grade, core, t.fluxSwing * 1e-4, point->onTime, point->resetTime,
                             *frequency, temperature);
        double copper = 0;
        for (const Winding& w : chosen.windings)
            copper += w.copperLoss;
        t.copperLoss = copper;
        t.coreLoss = core_;
        t.totalLoss = copper + core_;
        t.temperatureRise = TemperatureRise(t.totalLoss, core.surfaceArea());
        temperature = t.ambient + t.temperatureRise;
    }
    t.skinDepth = SkinDepth(*frequency, temperature);
    t.windings = chosen.windings;
    t.stack = chosen.stack;
    t.stackHeight = chosen.height;
    t.fits = chosen.fits;
    double copperArea = 0;
    for (const Winding& w : t.windings)
        copperArea += w.turns * w.wire.area();
    t.copperFill = copperArea / core.windowArea();
    if (!t.fits)
        t.notes.push_back("The windings do not fit the " + t.coreName + " former even at " +
                          fixed(DensityLast, 0) + " A/mm2: choose the next larger core.");

    // Leakage of the split primary around the secondary: two interfaces.
    double heights = 0, insulation = 0, lw = 0;
    for (const StackItem& item : t.stack) {
        if (item.winding == 0 || item.winding == 1)
            heights += item.height;
        if (item.winding == 1)
            lw = core.turnLength(item.bottom + item.height / 2);
    }
    // The insulation between the primary halves and the secondary.
    for (std::size_t i = 1; i + 1 < t.stack.size(); ++i)
        if (t.stack[i].winding < 0 && t.stack[i - 1].winding >= 0 && t.stack[i + 1].winding >= 0 &&
            (t.stack[i - 1].winding == 1 || t.stack[i + 1].winding == 1))
            insulation += t.stack[i].height;
    const double bw = core.bobbinWidth() - 2 * t.insulation.margin;
    if (bw > 0 && lw > 0) {
        constexpr double Interfaces = 2;
        t.leakage = 1e6 * Mu0 * double(t.np) * t.np * lw * 1e-3 /
                    (Interfaces * Interfaces * bw * 1e-3) * (heights / 3 + insulation) * 1e-3;
    }
    t.windingOrder = "P1 - S - P2 - Aux";
    return t;
}

TransformerLoss TransformerLossAt(const TransformerConstruction& construction,
                                  const FlybackPoint& point) {
    TransformerLoss out;
    if (!construction.hasCore || construction.windings.size() != 3 || construction.np <= 0)
        return out;
    const CoreGeometry& core = *construction.core;
    const FerriteGrade* grade = FindFerriteGrade(construction.grade);
    const double lp = construction.lp * 1e-6;
    const double width = core.bobbinWidth() - 2 * construction.insulation.margin;
    const double swing = lp * point.rippleCurrent / (construction.np * construction.ae * 1e-6);
    double temperature = construction.ambient + construction.temperatureRise;
    const Harmonics harmonics[] = {harmonicsOf(point.primary), harmonicsOf(point.secondary)};
    for (int pass = 0; pass < 4; ++pass) {
        const double skin = SkinDepth(point.frequency, temperature);
        const double scale = CopperResistivity(temperature);
        double copper = 0;
        std::optional<WindingSkin> skins[2];
        for (const StackItem& item : construction.stack) {
            if (item.winding < 0 || item.winding > 1)
                continue;
            const Winding& w = construction.windings[static_cast<std::size_t>(item.winding)];
            const WindingCurrent& current = item.winding == 0 ? point.primary : point.secondary;
            const double length = core.turnLength(item.bottom + item.height / 2);
            const double resistance = scale * item.turns * length * 1e-3 / (w.wire.area() * 1e-6);
            const double layers =
                item.winding == 1 ? std::max(0.5, item.layers / 2.0) : item.layers;
            const double irms = current.rms();
            std::optional<WindingSkin>& wire = skins[item.winding];
            if (!wire)
                wire = windingSkin(current, w.wire, width, skin);
            copper += resistance * irms * irms *
                      acFactor(current, harmonics[item.winding], *wire, layers);
        }
        // The auxiliary's loss is that of the construction's point: it carries
        // the device's supply current at every mains voltage.
        copper += construction.windings[2].copperLoss;
        const double coreLossNow = grade ? coreLoss(*grade, core, swing, point.onTime,
                                                    point.resetTime, point.frequency, temperature)
                                         : 0;
        out.copper = copper;
        out.core = coreLossNow;
        out.temperatureRise = TemperatureRise(copper + coreLossNow, core.surfaceArea());
        temperature = construction.ambient + out.temperatureRise;
    }
    out.known = true;
    return out;
}

std::string SheetNumber(double value, int decimals) {
    if (!std::isfinite(value))
        return "-";
    return fixed(value, decimals);
}

std::vector<SheetSection> TransformerSheet(const TransformerConstruction& t) {
    std::vector<SheetSection> out;
    const auto n = SheetNumber;
    const auto beside = [&](double built, double design, int decimals, const char* unit) {
        return n(built, decimals) + " " + unit + " (design " + n(design, decimals) + " " + unit +
               ")";
    };
    SheetSection core{"Core and gap", {}};
    core.rows.push_back({"Core", t.coreName.empty() ? "none (given transformer)" : t.coreName});
    if (!t.grade.empty())
        core.rows.push_back({"Ferrite grade", t.grade});
    if (t.ae > 0)
        core.rows.push_back({"Effective area Ae", n(t.ae, 1) + " mm2"});
    if (t.core) {
        core.rows.push_back(
            {"Path length le, volume Ve", n(t.core->le, 1) + " mm, " + n(t.core->ve, 0) + " mm3"});
        core.rows.push_back(
            {"Former winding width x height",
             n(t.core->bobbinWidth(), 2) + " x " + n(t.core->bobbinHeight(), 2) + " mm"});
    }
    core.rows.push_back({"Primary inductance Lp", n(t.lp, 0) + " uH"});
    if (t.np > 0)
        core.rows.push_back(
            {"AL", n(t.al, 1) + " nH/turn2" +
                       (t.alTolerance > 0 ? " +-" + n(t.alTolerance, 0) + " %" : "")});
    if (t.gap > 0) {
        core.rows.push_back(
            {"Centre-leg gap",
             n(t.gap, 3) + " mm" +
                 (t.designGap > 0 ? " (design " + n(t.designGap, 3) + " mm)" : "")});
        core.rows.push_back({"or spacer in every leg", n(t.spacer, 3) + " mm"});
    }
    out.push_back(core);

    SheetSection turns{"Turns", {}};
    if (t.np > 0) {
        turns.rows.push_back(
            {"Primary Np", std::to_string(t.np) + " (design " + n(t.designNp, 2) + ")"});
        turns.rows.push_back(
            {"Secondary Ns", std::to_string(t.ns) + " (design " + n(t.designNs, 2) + ")"});
        turns.rows.push_back(
            {"Auxiliary Naux", std::to_string(t.naux) + " (design " + n(t.designNaux, 2) + ")"});
        turns.rows.push_back({"Reflected voltage Vor", beside(t.vor, t.designVor, 1, "V")});
        if (t.dmax > 0)
            turns.rows.push_back(
                {"Duty cycle Dmax", n(t.dmax, 3) + " (design " + n(t.designDmax, 2) + ")"});
        if (t.peakFlux > 0)
            turns.rows.push_back({"Peak flux density", beside(t.peakFlux, t.designFlux, 0, "G")});
        if (t.fluxSwing > 0)
            turns.rows.push_back({"Flux swing at the lowest mains", n(t.fluxSwing, 0) + " G"});
    }
    out.push_back(turns);

    for (const Winding& w : t.windings) {
        SheetSection section{w.name, {}};
        section.rows.push_back({"Turns", std::to_string(w.turns)});
        section.rows.push_back({"RMS current (lowest mains)", n(w.current.rms(), 3) + " A"});
        section.rows.push_back({"Peak current", n(w.current.peak(), 3) + " A"});
        section.rows.push_back({"Wire", w.wire.text()});
        section.rows.push_back({"Current density", n(w.currentDensity, 2) + " A/mm2"});
        if (w.layers > 0) {
            section.rows.push_back(
                {"Turns per layer, layers",
                 std::to_string(w.turnsPerLayer) + ", " + std::to_string(w.layers)});
            section.rows.push_back({"Build height", n(w.height, 2) + " mm"});
            section.rows.push_back({"Mean turn length", n(w.turnLength, 1) + " mm"});
            section.rows.push_back({"DC resistance (hot)", n(1000 * w.dcResistance, 1) + " mohm"});
            section.rows.push_back({"AC factor (Dowell)", n(w.acFactor, 2)});
            section.rows.push_back(
                {"Copper loss DC / with AC", n(w.dcLoss, 3) + " / " + n(w.copperLoss, 3) + " W"});
        }
        out.push_back(section);
    }

    if (t.hasCore) {
        SheetSection fit{"Fit and insulation", {}};
        fit.rows.push_back(
            {"Skin depth at " + n(t.frequency / 1000, 0) + " kHz", n(t.skinDepth, 3) + " mm"});
        fit.rows.push_back(
            {"Stack height", n(t.stackHeight, 2) + " mm of " +
                                 (t.core ? n(t.core->bobbinHeight(), 2) : std::string("-")) +
                                 " mm" + (t.fits ? " (fits)" : " (does not fit)")});
        fit.rows.push_back({"Copper fill of the window", n(100 * t.copperFill, 1) + " % (limit " +
                                                             n(100 * t.fillLimit, 0) + " %)"});
        fit.rows.push_back(
            {"Reinforced creepage needed", n(t.insulation.requiredCreepage, 1) + " mm at " +
                                               n(t.insulation.workingVoltage, 0) + " V"});
        fit.rows.push_back({"Insulation", t.insulation.text});
        fit.rows.push_back({"Other option", t.otherOption});
        out.push_back(fit);

        SheetSection loss{"Losses and temperature (lowest mains)", {}};
        loss.rows.push_back({"Copper loss", n(t.copperLoss, 3) + " W"});
        loss.rows.push_back({"Core loss", n(t.coreLoss, 3) + " W"});
        loss.rows.push_back({"Transformer loss", n(t.totalLoss, 3) + " W"});
        if (t.core)
            loss.rows.push_back({"Surface area", n(t.core->surfaceArea(), 1) + " cm2"});
        loss.rows.push_back({"Temperature rise", n(t.temperatureRise, 1) + " K (" +
                                                     n(t.ambient + t.temperatureRise, 0) +
                                                     " degC at " + n(t.ambient, 0) +
                                                     " degC ambient)"});
        out.push_back(loss);
    }

    SheetSection order{"Winding order and leakage", {}};
    order.rows.push_back({"Order from the former", t.windingOrder});
    if (t.leakage > 0)
        order.rows.push_back({"Leakage inductance", n(t.leakage, 2) + " uH (" +
                                                        n(100 * t.leakage / t.lp, 2) +
                                                        " % of Lp; the design assumes " +
                                                        n(t.designLeakage, 2) + " uH)"});
    out.push_back(order);
    if (!t.notes.empty()) {
        SheetSection notes{"Notes", {}};
        for (const std::string& note : t.notes)
            notes.rows.push_back({"", note});
        out.push_back(notes);
    }
    return out;
}

} // namespace norix
