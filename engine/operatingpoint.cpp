// The operating point at the minimum bus voltage: the converter is sized at
// the edge of continuous conduction at Vmin (triangular primary and secondary
// currents, the primary conducting for Dmax, the secondary for the rest).

#include "designsteps.h"

#include <cmath>

namespace norix {

namespace {

// The texts the later steps read back: the rounding of the result page is
// part of the design.
double vminShown(const StepContext& context) {
    return context.number(context.result.Vmin);
}
double dmaxShown(const StepContext& context) {
    return context.number(context.state.DmaxText);
}
double ipeakShown(const StepContext& context) {
    return context.number(context.state.IpeakText);
}
double ipeaksShown(const StepContext& context) {
    return context.number(context.state.IpeaksText);
}

void writeDmax(StepContext& context, double dmax) {
    const std::string text = FormatMasked(dmax, "#.##", context.locale);
    context.result.Dmax = text;
    context.state.DmaxText = text;
}

void writeIpeak(StepContext& context, double ipeak) {
    const std::string text = FormatMasked(ipeak, "#.##", context.locale);
    context.result.Ipeak = text;
    context.state.IpeakText = text;
}

// The program designs the transformer: the reflected voltage Vor sets the duty cycle.
void designedTransformer(StepContext& context) {
    const DesignSpec& spec = context.spec;
    EngineState& state = context.state;

    attempt([&] {
        const double vor = context.number(spec.Vor);
        writeDmax(context, Div(vor, vor + vminShown(context) - context.number(spec.Vdson)));
    });

    attempt([&] {
        const double inputPower = Div(2 * context.number(spec.OutPw), context.number(spec.Effi));
        writeIpeak(context, Div(Div(inputPower, vminShown(context)), dmaxShown(context)));
    });

    context.view.lpAndRatioVisible = true;
    context.view.vorVisible = false;

    // A whole number of uH; above 32767 uH the conversion overflows and the
    // previous Lp stays.
    attempt([&] {
        const double henryTimesHz = Div(state.Vmin * dmaxShown(context), ipeakShown(context));
        const std::int16_t lp =
            RoundInt16(Div(1000000 * henryTimesHz, context.number(spec.Swfrequ)));
        const std::string text = FormatGeneral(lp, context.locale);
        state.Lp = lp;
        context.result.Lp = text;
    });

    ComputeTransformer(context);
}

// The engineer gives the transformer: its turns ratio sets the reflected
// voltage and its inductance the current.
void givenTransformer(StepContext& context) {
    const DesignSpec& spec = context.spec;
    EngineState& state = context.state;
    DesignResult& result = context.result;

    // The 1 V stands for the output rectifier drop.
    attempt(
        [&] { state.Vreflected = (context.number(spec.OutVol) + 1) * context.number(spec.NPNS); });

    attempt([&] {
        writeDmax(context, Div(state.Vreflected,
                               vminShown(context) + state.Vreflected - context.number(spec.Vdson)));
    });

    attempt([&] {
        const double lp = context.number(spec.L1);
        const std::string text = FormatGeneral(lp, context.locale);
        state.Lp = lp;
        result.Lp = text;
    });

    attempt([&] {
        writeIpeak(context, Div(state.Vmin * dmaxShown(context),
                                (state.Lp / 1000000) * context.number(spec.Swfrequ)));
    });

    attempt([&] {
        const double ratio = context.number(spec.NPNS);
        result.Ratio = spec.NPNS;
        state.NpNs = ratio;
    });

    context.view.lpAndRatioVisible = false;
    context.view.vorVisible = true;
    attempt([&] { result.Vor = FormatGeneral(state.Vreflected, context.locale); });
}

} // namespace

void ComputeOperatingPoint(StepContext& context) {
    const DesignSpec& spec = context.spec;
    EngineState& state = context.state;
    DesignResult& result = context.result;

    if (spec.TransformerDesign)
        designedTransformer(context);
    else
        givenTransformer(context);

    attempt([&] {
        const double iprms = ipeakShown(context) * Sqrt(dmaxShown(context) / 3);
        result.Iprms = FormatMasked(iprms, "#.##", context.locale);
    });

    attempt([&] {
        const double ipeaks = Div(2 * Div(context.number(spec.OutPw), context.number(spec.OutVol)),
                                  1 - dmaxShown(context));
        const std::string text = FormatMasked(ipeaks, "#.##", context.locale);
        state.IpeaksText = text;
        result.Ipeaks = text;
    });

    attempt([&] {
        const double isrms = Sqrt((1 - dmaxShown(context)) / 3) * ipeaksShown(context);
        const std::string text = FormatMasked(isrms, "#.##", context.locale);
        result.Isrms = text;
        state.IsrmsText = text;
    });
}

} // namespace norix
