#pragma once
// The state of the main window's input controls that a project file keeps,
// as a plain struct, and the two mappings between it and the ProjectRecord:
// refreshing the record before a save, and restoring the inputs after an open.
//
// The windows only fill and read ProjectInputs; the order in which a restore
// must reach the controls (each option switch runs its own handler, which
// resets the fields that belong to it) is theirs to follow, step by step:
// the texts of the file's lines ahead of the choices, OptNotra/OptSitra,
// Opt50/Opt60, Optregpr then Optregsn, the device list rebuilt and its entry
// selected, the texts no choice resets, and last the core option followed by
// its texts (RestoreStepOf tells each text's step).

#include "designrecords.h"
#include "inputfields.h"
#include "projectrecord.h"
#include "projectslots.h"

#include <optional>
#include <string>
#include <vector>

namespace norix {

// The identification page.
struct ProjectIdentity {
    std::string Code;                    // project code
    std::string Descri;                  // description
    std::string Data;                    // startup date, free text
    std::string Rem;                     // general remarks
    std::string Da1, Da2, Da3, Da4, Da5; // revision dates, free text

    bool operator==(const ProjectIdentity&) const = default;
};

// A specification with no device chosen yet: the state of the input pages
// before the device list is first filled.
inline DesignSpec NoDeviceSpec() {
    DesignSpec spec;
    spec.DeviceIndex = -1;
    return spec;
}

// What a project file keeps of the main window: the identity and the
// specification as the input pages hold it, plus the few control states
// that the specification does not carry.
//
// In `spec` the texts are those of the fields exactly as typed (Vdson is
// never stored), and the choices map onto the option buttons: LineFrequency Hz50
// is Opt50, TransformerDesign is OptNotra, CoreChoice Suggested is OptSug,
// RegulationType is Optregpr (primary) or Optregsn (secondary), DeviceIndex
// is the CmbDev position (-1 when none), CoreText the text of CmbTipoFerr.
// Its DeviceText and CircuitVariant follow from the regulation and the
// device position: SpecFromInputs derives them.
struct ProjectInputs {
    ProjectIdentity identity;
    DesignSpec spec = NoDeviceSpec();
    std::string LblSugCore; // caption of the core label

    bool operator==(const ProjectInputs&) const = default;
};

// The step of a restore that puts the field's text back into its box.
enum class RestoreStep {
    Never,           // the file keeps no text of it
    AheadOfChoices,  // its line comes before the choices (10 to 25)
    AfterChoices,    // once the choices and the device entry are set
    AfterCoreChoice, // after the forced core's option, which empties its boxes
};
RestoreStep RestoreStepOf(const FieldDefinition& field);

// record := f(record, inputs). Slots the save does not own keep their values:
// 36 with the suggested core, 39 and 40 with primary regulation, 43 to 50
// always (no control fills them; they carry over from the file opened last).
void RefreshRecord(ProjectRecord& record, const ProjectInputs& inputs);

enum class DeviceSelection {
    Entry,     // select `deviceIndex` in the rebuilt list (runs the device choice)
    None,      // the stored position is -1: the rebuilt list stays without a selection
    Unchanged, // not a position in the list: leave the rebuilt list as it is, no selection
};

// What a restore decided, for the window to apply.
struct RestorePlan {
    Regulation regulation = Regulation::Primary; // the list CmbDev is rebuilt for
    std::vector<std::string> deviceList;         // its entries, in order
    DeviceSelection deviceSelection = DeviceSelection::Unchanged;
    int deviceIndex = -1;                          // Entry only
    std::string deviceText;                        // text of the selected entry, "" otherwise
    CoreSource coreChoice = CoreSource::Suggested; // OptSug on, or OptForc on
    std::vector<int> unconvertedSlots;             // slots that left their control as it was
};

struct RestoreOutcome {
    ProjectInputs inputs;
    RestorePlan plan;
};

// inputs := g(record, current). A slot that cannot be converted for its
// control leaves that part of `current` unchanged. The caption LblSugCore is
// never restored (slot 34 is read by the identification page's Continue).
RestoreOutcome RestoreInputs(const ProjectRecord& record, const ProjectInputs& current,
                             const NumberLocale& locale);

// The core of a restored project when the identification page's Continue
// keeps the choices: the core list text from slot 32, and the label caption
// from slot 34 ("Suggested Core" when true, else "Selected Core from the
// list"; nullopt when the slot cannot be read as a Boolean: the label stays).
struct ContinueCore {
    std::string coreText;
    std::optional<std::string> labelCaption;
};
ContinueCore CoreForContinue(const ProjectRecord& record, const NumberLocale& locale);

// What the user calls the control a slot is saved from ("Project
// Description", "Core Type"), for messages about a save; a slot no control
// fills is named by its line of the file.
std::string SlotCaption(int slot);

// The text of position `index` in the device list, "" when there is none.
std::string DeviceTextFor(Regulation regulation, int index);

// The DesignSpec the engine checks and runs, as the input pages would
// hold it after this restore: `inputs.spec` with the device text of the
// selected entry ("" and position -1 when none, which the check of Continue
// replaces) and the circuit variant of that entry. Vdson stays as it is
// (empty after a restore: the check writes "5").
DesignSpec SpecFromInputs(const ProjectInputs& inputs);

} // namespace norix
