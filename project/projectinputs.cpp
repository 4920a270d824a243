#include "projectinputs.h"

#include "inputfields.h"
#include "usertexts.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace norix {
namespace {

using Slot = ProjectSlot;

// Slots 1 to 9: the identification page.
struct IdentitySlot {
    int slot;
    std::string ProjectIdentity::*field;
};

constexpr IdentitySlot IdentitySlots[] = {
    {Slot::Code, &ProjectIdentity::Code}, {Slot::Descri, &ProjectIdentity::Descri},
    {Slot::Data, &ProjectIdentity::Data}, {Slot::Rem, &ProjectIdentity::Rem},
    {Slot::Da1, &ProjectIdentity::Da1},   {Slot::Da2, &ProjectIdentity::Da2},
    {Slot::Da3, &ProjectIdentity::Da3},   {Slot::Da4, &ProjectIdentity::Da4},
    {Slot::Da5, &ProjectIdentity::Da5},
};

// Slot 32 keeps the core: the text of the core list with the suggested
// core, the forced core's type otherwise. Slot 35 tells which: the text "0"
// with the suggested core, the forced core's area otherwise.
int coreTypeSlot() {
    return FieldDefinitionFor(&DesignSpec::TipoCore).slot;
}
int coreAreaSlot() {
    return FieldDefinitionFor(&DesignSpec::Areaequ).slot;
}

std::int16_t storedPosition(int index) {
    return static_cast<std::int16_t>(std::clamp<int>(
        index, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

} // namespace

RestoreStep RestoreStepOf(const FieldDefinition& field) {
    switch (field.stored) {
    case Stored::Never:
        return RestoreStep::Never;
    case Stored::ForcedCore:
        return RestoreStep::AfterCoreChoice;
    case Stored::Always:
    case Stored::SecondaryRegulation:
        break;
    }
    return field.slot < Slot::TransformerDesign ? RestoreStep::AheadOfChoices
                                                : RestoreStep::AfterChoices;
}

std::string SlotCaption(int slot) {
    switch (slot) {
    case Slot::Code:
        return texts::ProjectCodeCaption;
    case Slot::Descri:
        return texts::ProjectDescriptionCaption;
    case Slot::Data:
        return texts::StartupDateCaption;
    case Slot::Rem:
        return texts::GeneralRemarksCaption;
    default:
        break;
    }
    if (slot >= Slot::Da1 && slot <= Slot::Da5)
        return "Project Revision Date " + std::to_string(slot - Slot::Da1 + 1);
    for (const FieldDefinition& field : FieldDefinitions()) {
        if (field.stored == Stored::Never || field.slot != slot)
            continue;
        // The box's label, without its colon and the blanks around it.
        std::string label = field.label;
        while (!label.empty() && (label.back() == ':' || label.back() == ' '))
            label.pop_back();
        label.erase(0, label.find_first_not_of(' '));
        return label;
    }
    return "line " + std::to_string(slot) + " of the file";
}

void RefreshRecord(ProjectRecord& record, const ProjectInputs& inputs) {
    const DesignSpec& spec = inputs.spec;
    const bool forcedCore = spec.CoreChoice == CoreSource::Forced;
    const bool secondary = spec.RegulationType == Regulation::Secondary;
    for (const auto& [slot, field] : IdentitySlots)
        record.set(slot, SlotValue::text(inputs.identity.*field));
    for (const FieldDefinition& field : FieldDefinitions()) {
        const std::string& text = spec.*field.text;
        switch (field.stored) {
        case Stored::Never:
            break;
        case Stored::Always:
            record.set(field.slot, SlotValue::text(text));
            break;
        case Stored::ForcedCore:
            if (forcedCore)
                record.set(field.slot, SlotValue::text(text));
            break;
        case Stored::SecondaryRegulation:
            record.set(field.slot, SlotValue::text(secondary ? text : std::string()));
            break;
        }
    }

    record.set(Slot::TransformerDesign, SlotValue::boolean(spec.TransformerDesign));
    record.set(Slot::Fifty, SlotValue::boolean(spec.LineFrequency == LineFrequency::Hz50));
    record.set(Slot::PrimaryRegulation, SlotValue::boolean(!secondary));
    record.set(Slot::SecondaryRegulation, SlotValue::boolean(secondary));
    record.set(Slot::DevicePosition, SlotValue::integer(storedPosition(spec.DeviceIndex)));
    record.set(Slot::CoreSuggested,
               SlotValue::boolean(inputs.LblSugCore != texts::SelectedCoreCaption));
    if (!forcedCore) {
        record.set(coreAreaSlot(), SlotValue::text("0"));
        record.set(coreTypeSlot(), SlotValue::text(spec.CoreText));
    }

    if (secondary) {
        record.set(Slot::SecondaryZero1, SlotValue::integer(0));
        record.set(Slot::SecondaryZero2, SlotValue::integer(0));
        record.set(Slot::SecondaryZero3, SlotValue::integer(0));
    } else {
        record.set(Slot::SecondaryZero3, SlotValue::text(""));
    }
}

RestoreOutcome RestoreInputs(const ProjectRecord& record, const ProjectInputs& current,
                             const NumberLocale& locale) {
    RestoreOutcome outcome{current, {}};
    ProjectInputs& inputs = outcome.inputs;
    DesignSpec& spec = inputs.spec;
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
    // Every stored text comes back; the forced core's only with that core.
    for (const FieldDefinition& field : FieldDefinitions())
        if (field.stored == Stored::Always || field.stored == Stored::SecondaryRegulation)
            spec.*field.text = text(field.slot);

    if (const auto yes = boolean(Slot::TransformerDesign))
        spec.TransformerDesign = *yes;
    if (const auto fifty = boolean(Slot::Fifty))
        spec.LineFrequency = *fifty ? LineFrequency::Hz50 : LineFrequency::Hz60;

    // The two regulation options behave as one group: switching one on
    // switches the other off, switching one off leaves the other as it is,
    // and the regulation is primary exactly while Optregpr stays on (with
    // both off, as a hand-edited file can leave them, the list and the
    // options show the secondary regulation).
    bool primaryOn = spec.RegulationType == Regulation::Primary;
    if (const auto primary = boolean(Slot::PrimaryRegulation))
        primaryOn = *primary;
    if (const auto secondary = boolean(Slot::SecondaryRegulation); secondary && *secondary)
        primaryOn = false;
    spec.RegulationType = primaryOn ? Regulation::Primary : Regulation::Secondary;

    plan.regulation = spec.RegulationType;
    plan.deviceList = DeviceListEntries(plan.regulation);
    const auto position = SlotToPosition(record.slot(Slot::DevicePosition), locale);
    const int listSize = static_cast<int>(plan.deviceList.size());
    if (position && *position == -1) {
        plan.deviceSelection = DeviceSelection::None;
    } else if (position && *position >= 0 && *position < listSize) {
        plan.deviceSelection = DeviceSelection::Entry;
        plan.deviceIndex = *position;
        plan.deviceText = plan.deviceList[static_cast<std::size_t>(*position)];
    } else {
        plan.deviceSelection = DeviceSelection::Unchanged;
        plan.unconvertedSlots.push_back(Slot::DevicePosition);
    }
    // The list was rebuilt either way, so only an Entry leaves a selection.
    spec.DeviceIndex = plan.deviceIndex;

    if (SlotEqualsZeroText(record.slot(coreAreaSlot()))) {
        plan.coreChoice = CoreSource::Suggested;
        spec.CoreText = text(coreTypeSlot());
        spec.CoreChoice = CoreSource::Suggested;
    } else {
        // Switching to forced parameters empties the three boxes first; the
        // stored texts then fill them.
        plan.coreChoice = CoreSource::Forced;
        spec.CoreChoice = CoreSource::Forced;
        for (const FieldDefinition& field : FieldDefinitions())
            if (field.stored == Stored::ForcedCore)
                spec.*field.text = text(field.slot);
    }
    // What the restored choices imply for the engine's reading of them.
    spec = SpecFromInputs(inputs);
    return outcome;
}

ContinueCore CoreForContinue(const ProjectRecord& record, const NumberLocale& locale) {
    ContinueCore core;
    core.coreText = SlotToText(record.slot(coreTypeSlot()), locale);
    if (const auto suggested = SlotToBoolean(record.slot(ProjectSlot::CoreSuggested), locale))
        core.labelCaption = *suggested ? texts::SuggestedCoreCaption : texts::ListedCoreCaption;
    return core;
}

std::string DeviceTextFor(Regulation regulation, int index) {
    const auto& list = DeviceListEntries(regulation);
    if (index < 0 || index >= static_cast<int>(list.size()))
        return {};
    return list[static_cast<std::size_t>(index)];
}

DesignSpec SpecFromInputs(const ProjectInputs& inputs) {
    DesignSpec spec = inputs.spec;
    spec.DeviceText = DeviceTextFor(spec.RegulationType, inputs.spec.DeviceIndex);
    spec.DeviceIndex = spec.DeviceText.empty() ? -1 : inputs.spec.DeviceIndex;
    spec.CircuitVariant =
        spec.DeviceIndex >= 0 ? CircuitVariantFor(spec.RegulationType, spec.DeviceIndex) : 0;
    return spec;
}

} // namespace norix
