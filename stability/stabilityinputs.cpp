#include "stabilityinputs.h"

#include "catalogue.h"

namespace norix {

namespace {

std::optional<double> turnsRatio(const std::string& secondary, const std::string& auxiliary,
                                 const NumberLocale& locale) {
    const auto ns = TryToNumber(secondary, locale);
    const auto naux = TryToNumber(auxiliary, locale);
    if (!ns || !naux || *naux == 0)
        return std::nullopt;
    return *ns / *naux;
}

} // namespace

StabilityInputs BuildStabilityInputs(const DesignSpec& spec, const DesignResult& result,
                                     const EngineState& state, const NumberLocale& locale) {
    StabilityInputs inputs;
    const bool secondary = spec.RegulationType == Regulation::Secondary;
    inputs.RegulationType = spec.RegulationType;

    const int listSize = static_cast<int>(DeviceListEntries(spec.RegulationType).size());
    if (spec.DeviceIndex >= 0 && spec.DeviceIndex < listSize)
        inputs.CircuitVariant = CircuitVariantFor(spec.RegulationType, spec.DeviceIndex);
    inputs.Device = DeviceOf(spec.DeviceText);
    inputs.Lp = state.Lp;

    inputs.C7 = result.C7;
    inputs.C8 = result.C8;
    inputs.OutVol = spec.OutVol;
    inputs.OutPw = spec.OutPw;
    inputs.OutPwm = spec.OutPwm;
    inputs.Swfrequ = spec.Swfrequ;
    inputs.Effi = spec.Effi;
    inputs.CoRo = spec.CoRo;

    if (secondary) {
        inputs.Ipeak = TryToNumber(result.Ipeak, locale);
        inputs.CompeiGain = TryToNumber(spec.CompeiGain, locale);
    }
    if (VariantHasSoftStart(inputs.CircuitVariant))
        inputs.Startt = TryToNumber(spec.Startt, locale);

    inputs.TurnsRatio = spec.TransformerDesign ? turnsRatio(result.Ns, result.Aux, locale)
                                               : turnsRatio(spec.N2, spec.Na, locale);
    return inputs;
}

} // namespace norix
