// The check of the whole specification on Continue: missing fields, the
// decimal separator of the decimal fields, ranges. The first failure refuses.

#include "designengine.h"

#include <initializer_list>
#include <vector>

namespace norix {

namespace {

const char* const Incomplete = "Input is not complete !!!!";

// The converted values of the fields, for the range checks.
struct Values {
    double voltMin = 0, voltMax = 0, swfrequ = 0, outVol = 0, outPw = 0, effi = 0;
    double inripple = 0, fcripple = 0, scripple = 0, coRo = 0, outPwm = 0;
    double vor = 0, flu = 0, l1 = 0, npns = 0, llk = 0, areaequ = 0;
};

struct Field {
    std::string DesignSpec::*text;
    double Values::*value;
    const char* focus;
    const char* outOfRange; // also the refusal for a text that cannot be read
    bool repairable;        // a decimal field whose separator is repaired
};

const Field VoltMinField{&DesignSpec::VoltMin, &Values::voltMin, "TxtVoltMin",
                         "Minimum AC Input Voltage out of range !!!!", false};
const Field VoltMaxField{&DesignSpec::VoltMax, &Values::voltMax, "TxtVoltMax",
                         "Maximum AC Input Voltage out of range !!!!", false};
const Field SwfrequField{&DesignSpec::Swfrequ, &Values::swfrequ, "TxtSwfrequ",
                         "Switching Frequency out of range !!!!", false};
const Field OutVolField{&DesignSpec::OutVol, &Values::outVol, "TxtOutVol",
                        "Output Voltage out of range !!!!", true};
const Field OutPwField{&DesignSpec::OutPw, &Values::outPw, "TxtOutPw",
                       "Nominal Output Power out of range !!!!", false};
const Field EffiField{&DesignSpec::Effi, &Values::effi, "TxtEffi", "Efficiency out of range !!!!",
                      true};
const Field InrippleField{&DesignSpec::Inripple, &Values::inripple, "TxtInripple",
                          "Input Ripple out of range !!!!", false};
const Field FcrippleField{&DesignSpec::Fcripple, &Values::fcripple, "TxtFcripple",
                          "First cell output ripple out of range !!!!", true};
const Field ScrippleField{&DesignSpec::Scripple, &Values::scripple, "TxtScripple",
                          "Second cell output ripple out of range !!!!", true};
const Field CoRoField{&DesignSpec::CoRo, &Values::coRo, "TxtCoRo", "Ro*Co out of range !!!!",
                      false};
const Field OutPwmField{&DesignSpec::OutPwm, &Values::outPwm, "TxtOutPwm",
                        "Minimum Out Power out of range !!!!", false};
const Field VorField{&DesignSpec::Vor, &Values::vor, "TxtVor",
                     "Reflected Output Voltage out of range !!!!", false};
const Field FluField{&DesignSpec::Flu, &Values::flu, "TxtFlu", "Flux Density out of range !!!!",
                     false};
const Field L1Field{&DesignSpec::L1, &Values::l1, "TxtL1", "Primary Inductance out of range !!!!",
                    false};
const Field NpnsField{&DesignSpec::NPNS, &Values::npns, "TxtNPNS", "Turns Ratio out of range !!!!",
                      true};
const Field LlkField{&DesignSpec::Llk, &Values::llk, "TxtLlk",
                     "Primary leakage Inductance out of range !!!!", false};
const Field AreaequField{&DesignSpec::Areaequ, &Values::areaequ, "TxtAreaequ",
                         "Effective area Core out of range !!!!", true};

ValidationOutcome refuse(const char* message, const char* focus) {
    return {false, message, focus};
}

ValidationOutcome refuse(const Field& field) {
    return refuse(field.outOfRange, field.focus);
}

bool anyEmpty(const DesignSpec& spec, std::initializer_list<std::string DesignSpec::*> fields) {
    for (auto field : fields)
        if (IsEmptyEntry(spec.*field))
            return true;
    return false;
}

// Reads a field, repairing the separator of a decimal field on the way; the
// repaired text is written back into the specification.
std::optional<double> convert(DesignSpec& spec, const Field& field, const NumberLocale& locale) {
    std::string& text = spec.*(field.text);
    if (!field.repairable)
        return TryToNumber(text, locale);

    if (!TryToNumber(text, locale))
        text = SwapDecimalSeparator(text, SwapOrder::PointFirst);
    if (NeedsSeparatorRepair(text, locale))
        text = SwapDecimalSeparator(text, SwapOrder::CommaFirst);
    if (const auto value = TryToNumber(text, locale))
        return value;
    text = SwapDecimalSeparator(text, SwapOrder::PointFirst);
    return TryToNumber(text, locale);
}

void suggestCore(DesignSpec& spec, const NumberLocale& locale) {
    const int index = SuggestedCoreIndex(spec.OutPw, locale);
    spec.CoreText = CoreListEntries()[static_cast<std::size_t>(index)];
}

} // namespace

ValidationOutcome DesignEngine::ValidateSpecification(DesignSpec& spec,
                                                      const ValidationContext& context) {
    const auto& devices = DeviceListEntries(spec.RegulationType);
    if (IsEmptyEntry(spec.DeviceText) || !IsValidDeviceText(spec.DeviceText)) {
        // A LastDevIndex past the list (it belongs to the other regulation's
        // longer list) falls back to the first entry.
        const int index = context.lastDeviceIndex >= 0 &&
                                  context.lastDeviceIndex < static_cast<int>(devices.size())
                              ? context.lastDeviceIndex
                              : 0;
        spec.DeviceText = devices[static_cast<std::size_t>(index)];
        spec.DeviceIndex = index;
    }

    if (spec.CoreChoice == CoreSource::Suggested) {
        if (IsEmptyEntry(spec.CoreText))
            suggestCore(spec, m_locale);
        if (CoreIndexOf(spec.CoreText) == CoreListSize)
            suggestCore(spec, m_locale);
    }

    if (spec.RegulationType == Regulation::Secondary) {
        spec.CircuitVariant = CircuitVariantFor(Regulation::Secondary, spec.DeviceIndex);
        if (IsEmptyEntry(spec.CompeiGain))
            return refuse(Incomplete, "TxtCompeiGain");
        if (VariantHasSoftStart(spec.CircuitVariant) && IsEmptyEntry(spec.Startt))
            return refuse(Incomplete, "TxtStartt");
    }

    if (anyEmpty(spec, {&DesignSpec::VoltMin, &DesignSpec::VoltMax, &DesignSpec::Swfrequ,
                        &DesignSpec::OutVol, &DesignSpec::OutPw, &DesignSpec::Effi,
                        &DesignSpec::Inripple, &DesignSpec::Fcripple, &DesignSpec::Scripple,
                        &DesignSpec::CoRo, &DesignSpec::OutPwm}))
        return refuse(Incomplete, "TxtVoltMin");

    const bool designed = spec.TransformerDesign;
    const bool forced = spec.CoreChoice == CoreSource::Forced && designed;
    if (designed && anyEmpty(spec, {&DesignSpec::Vor, &DesignSpec::Flu}))
        return refuse(Incomplete, "TxtVor");
    if (!designed && anyEmpty(spec, {&DesignSpec::L1, &DesignSpec::NPNS, &DesignSpec::Llk,
                                     &DesignSpec::N2, &DesignSpec::Na}))
        return refuse(Incomplete, "TxtL1");
    if (forced && anyEmpty(spec, {&DesignSpec::Grade, &DesignSpec::Areaequ, &DesignSpec::TipoCore}))
        return refuse(Incomplete, "TxtTipoCore");

    std::vector<const Field*> order = {
        &VoltMinField,  &VoltMaxField,  &SwfrequField,  &OutVolField, &OutPwField, &EffiField,
        &InrippleField, &FcrippleField, &ScrippleField, &CoRoField,   &OutPwmField};
    if (designed)
        order.insert(order.end(), {&VorField, &FluField});
    else
        order.insert(order.end(), {&L1Field, &NpnsField, &LlkField});
    if (forced)
        order.push_back(&AreaequField);

    Values v;
    for (const Field* field : order) {
        const auto value = convert(spec, *field, m_locale);
        if (!value)
            return refuse(*field);
        v.*(field->value) = *value;
    }

    if (forced && v.areaequ <= 0)
        return refuse(AreaequField);

    const auto outside = [](double x, double low, double high) { return x < low || x > high; };
    if (outside(v.voltMin, 85, 195))
        return refuse(VoltMinField);
    if (outside(v.outPwm, 0.1, v.outPw))
        return refuse(OutPwmField);
    if (outside(v.voltMax, 132, 300))
        return refuse(VoltMaxField);
    if (v.voltMax < v.voltMin)
        return refuse("Maximum AC Input Voltage lower than Minimum Ac Input Voltage !!!!",
                      "TxtVoltMax");
    if (outside(v.swfrequ, 10000, 200000))
        return refuse(SwfrequField);
    if (outside(v.outVol, 5, 150))
        return refuse(OutVolField);
    if (outside(v.outPw, 5, DeviceMaxPower(spec.DeviceText)))
        return refuse(OutPwField);
    if (outside(v.effi, 0.3, 0.85))
        return refuse(EffiField);
    if (outside(v.inripple, 10, 100))
        return refuse(InrippleField);
    if (outside(v.fcripple, 0.1, 2))
        return refuse(FcrippleField);
    if (outside(v.scripple, 0.01, 1))
        return refuse(ScrippleField);
    if (!(v.fcripple > v.scripple))
        return refuse(
            "Second cell output ripple  egual or higher than first cell output ripple !!!!",
            "TxtScripple");
    if (outside(v.coRo, 5, 200))
        return refuse(CoRoField);
    if (designed) {
        if (outside(v.vor, 50, 150))
            return refuse(VorField);
        if (outside(v.flu, 1000, 3000))
            return refuse(FluField);
    } else {
        if (outside(v.l1, 50, 1500))
            return refuse(L1Field);
        if (outside(v.npns, 0.5, 30))
            return refuse(NpnsField);
        if (outside(v.llk, 1, 100))
            return refuse(LlkField);
    }

    m_state.DeviceCode = static_cast<std::int16_t>(DeviceCodeFor(spec.DeviceText));
    // Every design uses a drain-source on-voltage of 5 V, whatever was typed.
    spec.Vdson.assign(1, '5');
    m_state.C2Chosen = 0;
    return {true, {}, {}};
}

} // namespace norix
