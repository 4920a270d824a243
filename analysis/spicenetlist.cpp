// The ngspice netlist of the designed flyback stage at one mains voltage.
//
// Modelling choices (also written into every netlist's header):
// - The bus: the bulk capacitor C2 is represented by the valley of the bus
//   voltage at the chosen mains voltage, as a DC source (VC2). The valley is
//   found as the waveform pages find it (the capacitor discharging from the
//   mains peak meets the rising rectified sine). It is the lowest bus voltage
//   of a mains half-period, so it gives the longest on-time and, at the
//   highest mains voltage, a drain voltage a few volts under the one at the
//   bus peak. A rectifier with C2 would have to run for several mains periods
//   before the output filter settles; the DC source settles in a few
//   time constants of the output filter.
// - The switch IC1: an ideal switch with the device's on-resistance at
//   Tj 100 degC, driven open loop at the switching frequency with the
//   on-time of the mode the stage runs in at that bus voltage
//   (discontinuous: the on-time that reaches IpeakDcm; continuous, when
//   that on-time and its reset would not fit in the period: the volt-second
//   balance with the reflected voltage). No feedback trims the output.
// - TR1: coupled inductors, primary Lp, secondary Lp / (Np/Ns)^2, auxiliary
//   Lp (Naux/Np)^2. The primary couples to both others with k = sqrt(1 -
//   Ll/Lp), which gives the design's leakage inductance Ll seen from the
//   primary; the auxiliary winding couples to the secondary twenty times
//   tighter, so that both sit behind that one leakage. With the same k on
//   every pair the auxiliary winding would clamp a share of the leakage
//   current as a second secondary and lower the drain's spike below what a
//   transformer with the design's leakage gives.
// - The clamp: D1 with C10 and Rx at their standard values to the bus (RCD),
//   or D1 with the suppressor D4 at its breakdown voltage Vor + Vz to the
//   bus, with the series resistance its clamping voltage at the rated pulse
//   current gives.
// - The output: D2, C7 with the ESR Ro*Co / C7, L2, C8 with Ro*Co / C8 (two
//   parts in parallel of one family have exactly the ESR of their sum), and
//   the load at nominal power, Vout^2 / Pout, or the design's input power.
// - The auxiliary winding feeds C3 through D3 and R4; RAUX stands in for the
//   device's supply current.
// - The output capacitors start at the output voltage, L2 at the load
//   current, C3 at the auxiliary voltage and C10 at the mean clamp voltage
//   the design review expects, so the run needs only a few output time
//   constants (or, for the clamp and the currents, a few hundred periods)
//   to settle.

#include "spicenetlist.h"

#include "catalogue.h"
#include "clampestimate.h"
#include "flybackwaveforms.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace norix {

namespace {

constexpr double RectifierDrop = 0.7;            // V, the output and auxiliary rectifiers
constexpr double AuxiliaryVoltagePrimary = 13;   // V, supply winding, primary regulation
constexpr double AuxiliaryVoltageSecondary = 10; // V, secondary regulation
constexpr double AuxiliaryLoad = 10000;          // ohm: about 1 mA of device supply current
constexpr double OutputTimeConstants = 3;        // run length in output filter time constants
constexpr double ShortestRun = 0.002;            // s
constexpr double MeasuredShare = 0.1;            // the last tenth of the run is measured
constexpr int MeasuredPeriods = 100;             // at most, in a run of given periods
// The auxiliary winding against the secondary: its leakage between the two
// is this share of the primary's.
constexpr double AuxiliaryLeakageShare = 0.05;
// The constant-power load turns into a resistance below this share of the
// output voltage, so that a stage that falls short cannot collapse.
constexpr double ConstantPowerFloor = 0.8;

// A value with an SI suffix ngspice reads ("552u", "0.27n", "39k", "1meg").
std::string si(double value) {
    struct Scale {
        double factor;
        const char* suffix;
    };
    static constexpr Scale scales[] = {{1e6, "meg"}, {1e3, "k"},  {1, ""},      {1e-3, "m"},
                                       {1e-6, "u"},  {1e-9, "n"}, {1e-12, "p"}, {1e-15, "f"}};
    char buffer[48];
    const double magnitude = std::fabs(value);
    if (magnitude == 0 || !std::isfinite(value)) {
        std::snprintf(buffer, sizeof buffer, "%.6g", value);
        return buffer;
    }
    for (const Scale& scale : scales) {
        if (magnitude >= scale.factor * 0.9999995) {
            std::snprintf(buffer, sizeof buffer, "%.6g%s", value / scale.factor, scale.suffix);
            return buffer;
        }
    }
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    return buffer;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

std::string plain(double value) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    return buffer;
}

std::optional<double> readBack(std::string_view text, const NumberLocale& locale) {
    if (IsEmptyEntry(text))
        return std::nullopt;
    const auto value = TryToNumber(text, locale);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

} // namespace

std::string SpiceCommentText(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) {
            line += ' ';
            continue;
        }
        // The C1 controls (next line among them) and the line and paragraph
        // separators, as UTF-8: an editor may break the line there.
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        const auto third = i + 2 < text.size() ? static_cast<unsigned char>(text[i + 2]) : 0;
        if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            line += ' ';
            ++i;
            continue;
        }
        if (byte == 0xE2 && next == 0x80 && (third == 0xA8 || third == 0xA9)) {
            line += ' ';
            i += 2;
            continue;
        }
        line += static_cast<char>(byte);
    }
    return line;
}

SpiceNetlist WriteSpiceNetlist(const std::string& designName, const DesignSpec& spec,
                               const DesignEngine& engine, std::optional<double> mainsVoltage) {
    SpiceOptions options;
    options.mainsVoltage = mainsVoltage;
    return WriteSpiceNetlist(designName, spec, engine, options);
}

SpiceNetlist WriteSpiceNetlist(const std::string& designName, const DesignSpec& spec,
                               const DesignEngine& engine, const SpiceOptions& options) {
    SpiceNetlist out;
    const EngineState& state = engine.state();
    const DesignResult& result = engine.result();
    const NumberLocale& locale = engine.locale();
    const auto number = [&](std::string_view text) { return readBack(text, locale); };

    const auto power = number(spec.OutPw);
    const auto efficiency = number(spec.Effi);
    const auto outputVoltage = number(spec.OutVol);
    const auto coRo = number(spec.CoRo);
    const double leakage = state.Ll; // uH
    const double l2 = state.L2;      // uH
    const auto switching = number(spec.Swfrequ);
    if (state.Lp <= 0 || state.Tsw <= 0 || state.IpeakDcm <= 0 || state.NpNs <= 0 ||
        state.Vreflected <= 0 || !power || !efficiency || !outputVoltage || !coRo || l2 <= 0 ||
        !switching || state.C7 <= 0 || state.C8 <= 0 || *power <= 0 || *efficiency <= 0 ||
        *outputVoltage <= 0) {
        out.error = "The design has no complete results yet: compute it first.";
        return out;
    }
    if (!(leakage > 0 && leakage < state.Lp)) {
        out.error = "The leakage inductance must lie between 0 and the primary inductance.";
        return out;
    }
    if (options.periods && *options.periods < 4) {
        out.error = "The run needs at least 4 switching periods.";
        return out;
    }

    double mains = 0;
    if (options.mainsVoltage)
        mains = *options.mainsVoltage;
    else if (const auto voltMin = number(spec.VoltMin))
        mains = *voltMin;
    if (!(mains >= 1 && mains <= SweepEnd)) {
        out.error = "The mains voltage must lie between 1 and " + plain(SweepEnd) + " V.";
        return out;
    }
    const auto point = DesignPointAtMains(mains, spec, engine);
    if (!point) {
        out.error = "At " + plain(mains) +
                    " V the bulk capacitor cannot hold the bus up: there is no bus valley.";
        return out;
    }

    const bool rcd = IsRcdClampText(spec.DeviceText);
    const double lp = state.Lp * 1e-6; // H
    const double tsw = state.Tsw;
    const double vbus = *point->valley;
    const double vreflected = state.Vreflected;

    // The on-time of the mode the stage really runs in at this bus voltage:
    // the on-time that stores Pin / f (reaching IpeakDcm) while it and its
    // reset fit in the period, else the volt-second balance. The pages count
    // a designed transformer continuous only with a margin beyond that
    // boundary; driven with the discontinuous on-time within the margin, the
    // open-loop stage would drift to a higher output.
    const ConverterAtBus& at = point->converter;
    const bool continuous = at.modeRatio && *at.modeRatio > ConductionBoundary;
    const std::optional<double> onTime = continuous ? at.onTimeContinuous : at.onTimeDiscontinuous;
    const double ton = onTime.value_or(0);
    if (!(ton > 0 && ton < tsw)) {
        out.error = "The on-time at this mains voltage does not fit in the switching period.";
        return out;
    }

    // Auxiliary turns against the primary, when the design knows both.
    std::optional<double> auxiliaryShare; // Naux / Np
    if (spec.TransformerDesign) {
        const auto np = number(result.Np);
        const auto aux = number(result.Aux);
        if (np && aux && *np > 0 && *aux > 0)
            auxiliaryShare = *aux / *np;
    } else {
        const auto n2 = number(spec.N2);
        const auto na = number(spec.Na);
        if (n2 && na && *n2 > 0 && *na > 0)
            auxiliaryShare = *na / (state.NpNs * *n2);
    }

    const FittedParts& fitted = options.fitted;
    const double cssn = fitted.c10Nf.value_or(state.Cssn);     // nF
    const double rssn = fitted.rxKiloohm.value_or(state.Rssn); // kohm
    if (rcd && !(cssn > 0 && rssn > 0)) {
        out.error = "The RCD clamp has no standard C10 and Rx yet: compute the design first.";
        return out;
    }
    if (!rcd && state.Vz <= 0 && !fitted.zenerVolts) {
        out.error = "The Zener clamp has no voltage yet: compute the design first.";
        return out;
    }
    // The suppressor's breakdown: the reflected voltage plus the clamp's Vz
    // above it, the voltage the component list names.
    const double breakdown = fitted.zenerVolts ? *fitted.zenerVolts : vreflected + state.Vz;

    const DeviceRatings& device = RatingsFor(state.Device);
    const double ll = leakage * 1e-6;
    const double coupling = std::sqrt(1 - ll / lp);
    const double auxiliaryCoupling = std::sqrt(1 - AuxiliaryLeakageShare * ll / lp);
    const double ls = lp / (state.NpNs * state.NpNs);
    const double c7 = state.C7 * 1e-6, c8 = state.C8 * 1e-6;
    const double esr7 = *coRo / state.C7, esr8 = *coRo / state.C8; // ohm, Ro*Co in ohm*uF
    const double load = *outputVoltage * *outputVoltage / *power;
    const double inputPower = *power / *efficiency;
    const double loadCurrent =
        (options.load == SpiceLoad::InputPower ? inputPower : *power) / *outputVoltage;
    const double auxiliaryVoltage = spec.RegulationType == Regulation::Primary
                                        ? AuxiliaryVoltagePrimary
                                        : AuxiliaryVoltageSecondary;
    const double runTime = options.periods
                               ? *options.periods * tsw
                               : std::max(ShortestRun, OutputTimeConstants * load * (c7 + c8));
    const double measureFrom = options.periods
                                   ? runTime - std::min(MeasuredPeriods, *options.periods / 2) * tsw
                                   : runTime * (1 - MeasuredShare);
    const double edge = std::min(10e-9, ton / 20);
    out.point = {mains,      vbus,    ton,         tsw,
                 continuous, runTime, measureFrom, options.load == SpiceLoad::Nominal ? load : 0,
                 c7 + c8};

    // What the review expects here: its waveform at this bus, and the clamp
    // at this bus with that waveform's peak current.
    if (const auto stage = StageOfDesign(spec, engine)) {
        SpiceExpectation expected;
        expected.waveforms = EstimateWaveforms(*stage, vbus);
        const double current = expected.waveforms.primaryPeak;
        if (rcd) {
            if (const auto clamp =
                    EstimateRcdClamp(*stage, {cssn * 1e-9, rssn * 1e3}, vbus, current)) {
                expected.drainPeak = clamp->drainPeak;
                expected.clampPower = clamp->power;
                expected.clampStart = (clamp->clampPeak + clamp->clampValley) / 2;
                out.expected = expected;
            }
        } else if (const auto clamp = EstimateZenerClamp(*stage, breakdown, vbus, current)) {
            expected.drainPeak = clamp->drainPeak;
            expected.clampPower = clamp->power;
            out.expected = expected;
        }
    }
    const double suppressorResistance = ZenerClampSeries().dynamicResistance(breakdown);

    std::ostringstream n;
    n << "* Norix Design Software - SPICE netlist of the flyback power stage\n"
      << "* Design: " << SpiceCommentText(designName) << '\n'
      << "* Device: " << SpiceCommentText(spec.DeviceText) << '\n'
      << "* Mains: " << plain(mains) << " V AC, " << Hertz(state.LineFrequency) << " Hz\n"
      << "*\n"
      << "* Values used:\n"
      << "*   bus valley (VC2)      " << plain(vbus)
      << " V, from C2 = " << SpiceCommentText(trimmed(result.C2Standard)) << " uF ("
      << plain(state.C2Effective * 1e6) << " uF with -20 %)\n"
      << "*   switching             " << plain(1 / tsw) << " Hz, on-time " << si(ton) << "s, duty "
      << plain(ton / tsw) << (continuous ? " (continuous)" : " (discontinuous)") << '\n'
      << "*   IC1 on-resistance     " << plain(device.rOnHot) << " ohm (Tj 100 degC)\n"
      << "*   TR1                   Lp " << plain(state.Lp) << " uH, Np/Ns " << plain(state.NpNs)
      << ", leakage " << plain(leakage) << " uH (k = " << plain(coupling) << ")";
    if (auxiliaryShare)
        n << ", Naux/Np " << plain(*auxiliaryShare);
    n << '\n';
    if (rcd)
        n << "*   clamp (RCD)           C10 " << plain(cssn) << " nF, Rx " << plain(rssn)
          << " kohm\n";
    else
        n << "*   clamp (Zener)         D4 " << plain(breakdown) << " V breakdown ("
          << plain(suppressorResistance) << " ohm)\n";
    n << "*   output                " << plain(*outputVoltage) << " V, " << plain(*power) << " W: "
      << (options.load == SpiceLoad::InputPower
              ? "the input power " + plain(inputPower) + " W drawn at the output"
              : "load " + plain(load) + " ohm")
      << '\n'
      << "*   filter                C7 " << plain(state.C7) << " uF (ESR " << plain(esr7)
      << " ohm), L2 " << plain(l2) << " uH, C8 " << plain(state.C8) << " uF (ESR " << plain(esr8)
      << " ohm)\n"
      << "*   computed              Ipeak " << SpiceCommentText(result.Ipeak) << " A, Vdrain "
      << SpiceCommentText(result.Vdrain) << " V, Opmode" << SpiceCommentText(result.Opmode) << '\n';
    if (out.expected)
        n << "*   design review         Ipeak " << plain(out.expected->waveforms.primaryPeak)
          << " A, Iprms " << plain(out.expected->waveforms.primaryRms) << " A ("
          << (out.expected->waveforms.continuous ? "continuous" : "discontinuous")
          << "), drain peak " << plain(out.expected->drainPeak) << " V, clamp "
          << plain(out.expected->clampPower) << " W\n";
    n << "*\n"
      << "* Modelling: the bulk capacitor C2 is held at the valley of the bus at this\n"
      << "* mains voltage (DC source VC2): the lowest bus voltage, so the longest\n"
      << "* on-time. IC1 is an ideal switch with its on-resistance, driven open loop\n"
      << "* at the on-time of its mode; no feedback trims the output. TR1 is\n"
      << "* three coupled inductors whose coupling gives the leakage Ll, the\n"
      << "* auxiliary winding behind it with the secondary. The output capacitors and\n"
      << "* the clamp capacitor start charged.\n"
      << "* Run: ngspice -b THIS_FILE.cir  (prints vout, ipeak, iprms, vdrain, pclamp, pin,\n"
      << "* and vouta, voutb: the output over the halves of the measured periods)\n"
      << "\n"
      << "* Bus: C2 at the valley voltage\n"
      << "VC2 c2 0 DC " << plain(vbus) << "\n\n"
      << "* TR1: primary c2-drain, secondary and auxiliary wound for the flyback\n"
      << "LTR1P c2 drain " << si(lp) << '\n'
      << "LTR1S 0 d2a " << si(ls) << '\n'
      << "KTR1PS LTR1P LTR1S " << plain(coupling) << '\n';
    if (auxiliaryShare) {
        const double la = lp * *auxiliaryShare * *auxiliaryShare;
        n << "LTR1A 0 d3a " << si(la) << '\n'
          << "KTR1PA LTR1P LTR1A " << plain(coupling) << '\n'
          << "KTR1SA LTR1S LTR1A " << plain(auxiliaryCoupling) << '\n';
    }
    n << "\n* IC1: the switch, driven at " << plain(1 / tsw) << " Hz\n"
      << "SIC1 drain 0 ic1g 0 IC1SWITCH\n"
      << ".model IC1SWITCH sw vt=0.5 vh=0.1 ron=" << plain(device.rOnHot) << " roff=10meg\n"
      << "VIC1 ic1g 0 PULSE(0 1 0 " << si(edge) << ' ' << si(edge) << ' ' << si(ton - edge) << ' '
      << si(tsw) << ")\n\n";
    if (rcd) {
        n << "* Clamp: D1 into C10 with Rx to the bus\n"
          << "D1 drain c10 DCLAMP\n"
          << "C10 c10 c2 " << si(cssn * 1e-9);
        if (out.expected)
            n << " IC=" << plain(out.expected->clampStart);
        n << '\n'
          << "RX c10 c2 " << si(rssn * 1e3) << '\n'
          << "BPCLAMP pclamp 0 V=v(c10,c2)*v(c10,c2)/" << plain(rssn * 1e3) << "\n\n";
    } else {
        n << "* Clamp: D1 and the suppressor D4 breaking down at " << plain(breakdown)
          << " V to the bus\n"
          << "D1 drain d4 DCLAMP\n"
          << "VD4 d4 d4k 0\n"
          << "D4 c2 d4k DZENER\n"
          << ".model DZENER D(is=1n n=1.2 rs=" << plain(suppressorResistance)
          << " bv=" << plain(breakdown) << " ibv=1m cjo=20p)\n"
          << "BPCLAMP pclamp 0 V=v(d4k,c2)*i(VD4)\n\n";
    }
    n << "* The power drawn from the bus\n"
      << "BPIN pin 0 V=-v(c2)*i(VC2)\n\n";
    n << "* Output: D2, C7 with its ESR, L2, C8 with its ESR, the load\n"
      << "D2 d2a c7 DRECT\n"
      << "C7 c7 c7esr " << si(c7) << " IC=" << plain(*outputVoltage) << '\n'
      << "RC7 c7esr 0 " << si(esr7) << '\n'
      << "L2 c7 c8 " << si(l2 * 1e-6) << " IC=" << plain(loadCurrent) << '\n'
      << "C8 c8 c8esr " << si(c8) << " IC=" << plain(*outputVoltage) << '\n'
      << "RC8 c8esr 0 " << si(esr8) << '\n';
    if (options.load == SpiceLoad::InputPower)
        n << "BLOAD c8 0 I=" << plain(inputPower) << "/max(v(c8),"
          << plain(ConstantPowerFloor * *outputVoltage) << ")\n\n";
    else
        n << "RLOAD c8 0 " << si(load) << "\n\n";
    if (auxiliaryShare)
        n << "* Device supply: D3, R4, C3 from the auxiliary winding\n"
          << "D3 d3a d3k DRECT\n"
          << "R4 d3k c3 10\n"
          << "C3 c3 0 47u IC=" << plain(auxiliaryVoltage) << '\n'
          << "RAUX c3 0 " << si(AuxiliaryLoad) << "\n\n";
    const std::string window = " from=" + si(measureFrom) + " to=" + si(runTime);
    const double measureMiddle = (measureFrom + runTime) / 2;
    n << ".model DCLAMP D(is=1n n=1.2 rs=0.1 cjo=5p)\n"
      << ".model DRECT D(is=10n n=1.1 rs=0.02 cjo=20p)\n\n"
      << ".options reltol=5e-3 method=gear\n"
      << ".tran " << si(tsw / 200) << ' ' << si(runTime) << " 0 uic\n"
      << ".meas tran vout avg v(c8)" << window << '\n'
      << ".meas tran ipeak max i(LTR1P)" << window << '\n'
      << ".meas tran iprms rms i(LTR1P)" << window << '\n'
      << ".meas tran vdrain max v(drain)" << window << '\n'
      << ".meas tran pclamp avg v(pclamp)" << window << '\n'
      << ".meas tran pin avg v(pin)" << window << '\n'
      << ".meas tran vouta avg v(c8) from=" << si(measureFrom) << " to=" << si(measureMiddle)
      << '\n'
      << ".meas tran voutb avg v(c8) from=" << si(measureMiddle) << " to=" << si(runTime) << '\n'
      << ".end\n";
    out.text = n.str();
    return out;
}

double SettledOutputVoltage(const SpiceNetlist& netlist, double vout, double vouta, double voutb) {
    const SpiceOperatingPoint& point = netlist.point;
    const double halfWindow = (point.runTime - point.measuredFrom) / 2;
    if (point.loadResistance <= 0 || halfWindow <= 0)
        return vout;
    const double rise = (voutb - vouta) / halfWindow; // V/s
    const double squared =
        vout * vout + point.loadResistance * point.outputCapacitance * vout * rise;
    return std::sqrt(std::max(squared, 0.0));
}

} // namespace norix
