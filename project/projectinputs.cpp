#include "projectinputs.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace norix {
namespace {

// Text fields that map one to one onto a slot.
struct TextSlot {
    int slot;
    std::string ProjectInputs::*field;
};

// Slots 1 to 9: the identification page.
struct IdentitySlot {
    int slot;
    std::string ProjectIdentity::*field;
};

constexpr IdentitySlot IdentitySlots[] = {
    {1, &ProjectIdentity::Code}, {2, &ProjectIdentity::Descri}, {3, &ProjectIdentity::Data},
    {4, &ProjectIdentity::Rem},  {5, &ProjectIdentity::Da1},    {6, &ProjectIdentity::Da2},
    {7, &ProjectIdentity::Da3},  {8, &ProjectIdentity::Da4},    {9, &ProjectIdentity::Da5},
};

// Slots 10 to 25 and 27, in the order a restore fills them.
constexpr TextSlot InputTextSlots[] = {
    {10, &ProjectInputs::VoltMin},  {11, &ProjectInputs::VoltMax},  {12, &ProjectInputs::Swfrequ},
    {13, &ProjectInputs::OutVol},   {14, &ProjectInputs::OutPw},    {15, &ProjectInputs::Effi},
    {16, &ProjectInputs::Inripple}, {17, &ProjectInputs::Vor},      {18, &ProjectInputs::N2},
    {19, &ProjectInputs::Fcripple}, {20, &ProjectInputs::Scripple}, {21, &ProjectInputs::CoRo},
    {22, &ProjectInputs::L1},       {23, &ProjectInputs::L2},       {24, &ProjectInputs::Llk},
    {25, &ProjectInputs::NPNS},
};

constexpr int NaSlot = 27;

std::int16_t storedPosition(int index) {
    return static_cast<std::int16_t>(std::clamp<int>(
        index, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

} // namespace

void RefreshRecord(ProjectRecord& record, const ProjectInputs& inputs) {
    for (const auto& [slot, field] : IdentitySlots)
        record.set(slot, SlotValue::text(inputs.identity.*field));
    for (const auto& [slot, field] : InputTextSlots)
        record.set(slot, SlotValue::text(inputs.*field));
    record.set(26, SlotValue::boolean(inputs.OptNotra));
    record.set(NaSlot, SlotValue::text(inputs.Na));
    record.set(28, SlotValue::boolean(inputs.Opt50));
    record.set(29, SlotValue::boolean(inputs.Optregpr));
    record.set(30, SlotValue::boolean(inputs.Optregsn));
    record.set(31, SlotValue::integer(storedPosition(inputs.DeviceIndex)));
    record.set(33, SlotValue::text(inputs.Flu));

    record.set(34, SlotValue::boolean(inputs.LblSugCore != SelectedCoreCaption));

    if (inputs.OptSug) {
        record.set(35, SlotValue::text("0"));
        record.set(32, SlotValue::text(inputs.CoreText));
    } else {
        record.set(35, SlotValue::text(inputs.Areaequ));
        record.set(32, SlotValue::text(inputs.TipoCore));
        record.set(36, SlotValue::text(inputs.Grade));
    }

    record.set(37, SlotValue::text(inputs.OutPwm));
    record.set(38, SlotValue::text(inputs.Startt));

    if (inputs.Optregsn) {
        record.set(39, SlotValue::integer(0));
        record.set(40, SlotValue::integer(0));
        record.set(41, SlotValue::text(inputs.CompeiGain));
        record.set(42, SlotValue::integer(0));
    } else {
        record.set(41, SlotValue::text(""));
        record.set(42, SlotValue::text(""));
    }
}

RestoreOutcome RestoreInputs(const ProjectRecord& record, const ProjectInputs& current,
                             const NumberLocale& locale) {
    RestoreOutcome outcome{current, {}};
    ProjectInputs& inputs = outcome.inputs;
    RestorePlan& plan = outcome.plan;
    auto text = [&](int slot) { return SlotToText(record.slot(slot), locale); };
    auto boolean = [&](int slot) {
        const auto value = SlotToBoolean(record.slot(slot), locale);
        if (!value)
            plan.unconvertedSlots.push_back(slot);
        return value;
    };

    for (const auto& [slot, field] : IdentitySlots)
        inputs.identity.*field = text(slot);
    for (const auto& [slot, field] : InputTextSlots)
        inputs.*field = text(slot);

    if (const auto yes = boolean(26))
        inputs.OptNotra = *yes;
    inputs.Na = text(NaSlot);
    if (const auto fifty = boolean(28))
        inputs.Opt50 = *fifty;

    // The two regulation options behave as one group: switching one on
    // switches the other off; switching one off leaves the other as it is.
    if (const auto primary = boolean(29)) {
        inputs.Optregpr = *primary;
        if (*primary)
            inputs.Optregsn = false;
    }
    if (const auto secondary = boolean(30)) {
        inputs.Optregsn = *secondary;
        if (*secondary)
            inputs.Optregpr = false;
    }

    plan.regulation = RegulationOf(inputs);
    plan.deviceList = DeviceListEntries(plan.regulation);
    const auto position = SlotToPosition(record.slot(31), locale);
    const int listSize = static_cast<int>(plan.deviceList.size());
    if (position && *position == -1) {
        plan.deviceSelection = DeviceSelection::None;
    } else if (position && *position >= 0 && *position < listSize) {
        plan.deviceSelection = DeviceSelection::Entry;
        plan.deviceIndex = *position;
        plan.deviceText = plan.deviceList[static_cast<std::size_t>(*position)];
    } else {
        plan.deviceSelection = DeviceSelection::Unchanged;
        plan.unconvertedSlots.push_back(31);
    }
    // The list was rebuilt either way, so only an Entry leaves a selection.
    inputs.DeviceIndex = plan.deviceIndex;

    inputs.OutPwm = text(37);
    inputs.Startt = text(38);
    inputs.CompeiGain = text(41);
    inputs.Flu = text(33);

    if (SlotEqualsZeroText(record.slot(35))) {
        plan.coreChoice = CoreSource::Suggested;
        inputs.CoreText = text(32);
        inputs.OptSug = true;
    } else {
        // Switching to forced parameters empties the three boxes first; the
        // stored texts then fill them.
        plan.coreChoice = CoreSource::Forced;
        inputs.OptSug = false;
        inputs.TipoCore = text(32);
        inputs.Areaequ = text(35);
        inputs.Grade = text(36);
    }
    return outcome;
}

ContinueCore CoreForContinue(const ProjectRecord& record, const NumberLocale& locale) {
    ContinueCore core;
    core.coreText = SlotToText(record.slot(32), locale);
    if (const auto suggested = SlotToBoolean(record.slot(34), locale))
        core.labelCaption = *suggested ? "Suggested Core" : "Selected Core from the list";
    return core;
}

std::string DeviceTextFor(Regulation regulation, int index) {
    const auto& list = DeviceListEntries(regulation);
    if (index < 0 || index >= static_cast<int>(list.size()))
        return {};
    return list[static_cast<std::size_t>(index)];
}

Regulation RegulationOf(const ProjectInputs& inputs) {
    return inputs.Optregpr ? Regulation::Primary : Regulation::Secondary;
}

DesignSpec SpecFromInputs(const ProjectInputs& inputs) {
    DesignSpec spec;
    spec.VoltMin = inputs.VoltMin;
    spec.VoltMax = inputs.VoltMax;
    spec.Swfrequ = inputs.Swfrequ;
    spec.OutVol = inputs.OutVol;
    spec.OutPw = inputs.OutPw;
    spec.Effi = inputs.Effi;
    spec.Inripple = inputs.Inripple;
    spec.Vor = inputs.Vor;
    spec.Fcripple = inputs.Fcripple;
    spec.Scripple = inputs.Scripple;
    spec.CoRo = inputs.CoRo;
    spec.OutPwm = inputs.OutPwm;
    spec.CompeiGain = inputs.CompeiGain;
    spec.Startt = inputs.Startt;
    spec.L1 = inputs.L1;
    spec.Llk = inputs.Llk;
    spec.NPNS = inputs.NPNS;
    spec.N2 = inputs.N2;
    spec.Na = inputs.Na;
    spec.Flu = inputs.Flu;
    spec.TipoCore = inputs.TipoCore;
    spec.Grade = inputs.Grade;
    spec.Areaequ = inputs.Areaequ;

    spec.LineFreq = inputs.Opt50 ? 50 : 60;
    spec.RegulationType = RegulationOf(inputs);
    spec.TransformerDesign = inputs.OptNotra;
    spec.CoreChoice = inputs.OptSug ? CoreSource::Suggested : CoreSource::Forced;
    spec.DeviceText = DeviceTextFor(spec.RegulationType, inputs.DeviceIndex);
    spec.DeviceIndex = spec.DeviceText.empty() ? -1 : inputs.DeviceIndex;
    spec.CircuitVariant =
        spec.DeviceIndex >= 0 ? CircuitVariantFor(spec.RegulationType, spec.DeviceIndex) : 0;
    spec.CoreText = inputs.CoreText;
    return spec;
}

} // namespace norix
