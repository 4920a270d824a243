// The flyback transformer on a ferrite core, in the units of magnetics
// design: flux density in gauss, area in cm2, gap in mm.

#include "designsteps.h"

namespace norix {

namespace {

// Supply winding of the device: 13 V with primary regulation, 10 V with
// secondary regulation, each with 0.7 V for its rectifier.
constexpr double AuxVoltagePrimary = 13.7;
constexpr double AuxVoltageSecondary = 10.7;
constexpr double OutputRectifierDrop = 0.7;
constexpr std::size_t CoreNameLength = 5;

} // namespace

void ComputeTransformer(StepContext& context) {
    const DesignSpec& spec = context.spec;
    EngineState& state = context.state;
    DesignResult& result = context.result;
    const bool suggested = spec.CoreChoice == CoreSource::Suggested;

    // Two entries share the name ETD29: the position in the list tells them apart.
    const int corePosition = CoreIndexOf(spec.CoreText);

    std::optional<double> area; // cm2
    attempt(
        [&] { area = suggested ? CoreEffectiveArea(corePosition) : context.number(spec.Areaequ); });

    // The peak current is read back from its shown text by every step that
    // uses it, so an unreadable text fails each of them.
    const auto ipeak = [&] { return context.number(state.IpeakText); };

    std::optional<double> energy; // J
    attempt([&] {
        const double i = ipeak();
        energy = ((state.Lp * (i * i)) / 2) / 1000000;
    });

    std::optional<double> magnetomotive;
    attempt([&] {
        magnetomotive =
            Div(Div(100000000 * (need(energy) * 2.512), context.number(spec.Flu)), need(area));
    });

    // Np = Lp * Ipeak * 1e8 / (Flu * Ae), always the next whole turn above,
    // also when the quotient is already whole. 3.14 as in stored designs.
    attempt([&] {
        const double turns = Div((need(magnetomotive) / 0.4) / 3.14, ipeak());
        const double np = IntPart(turns) + 1;
        const std::string text = FormatGeneral(np, context.locale);
        state.Np = np;
        result.Np = text;
    });

    attempt([&] {
        const double gap = Div(ipeak() * (state.Np * 12.56), context.number(spec.Flu));
        result.Gap = FormatGeneral(gap, context.locale);
    });

    attempt([&] {
        const double ns = state.Np * Div(context.number(spec.OutVol) + OutputRectifierDrop,
                                         context.number(spec.Vor));
        const std::string text = FormatGeneral(ns, context.locale);
        state.Ns = ns;
        result.Ns = text;
    });

    // The sweep uses the ratio as shown.
    attempt([&] {
        const std::string text = FormatMasked(Div(state.Np, state.Ns), "#.##", context.locale);
        const double shown = context.number(text);
        result.Ratio = text;
        state.NpNs = shown;
    });

    attempt([&] { state.Vreflected = context.number(spec.Vor); });

    if (suggested) {
        result.Coret = spec.CoreText.substr(0, CoreNameLength);
        attempt(
            [&] { result.Ae = FormatGeneral(CoreEffectiveArea(corePosition), context.locale); });
    } else {
        result.Coret = spec.TipoCore;
        result.Ae = spec.Areaequ;
    }

    result.Gra = spec.Grade;
    result.Flu = spec.Flu;

    attempt([&] {
        const double auxVoltage =
            spec.RegulationType == Regulation::Primary ? AuxVoltagePrimary : AuxVoltageSecondary;
        const double naux = state.Np * Div(auxVoltage, context.number(spec.Vor));
        result.Aux = FormatMasked(naux, "#.##", context.locale);
    });
}

} // namespace norix
