// norix-cli show: the identity, the input texts and the choices stored in
// a project file, under the captions of the input pages.

#include "cli.h"
#include "commandline.h"
#include "inputfields.h"
#include "projectfile.h"
#include "projectinputs.h"
#include "textescapes.h"
#include "usertexts.h"

#include <iostream>
#include <string>
#include <string_view>

namespace norix::cli {
namespace {

// Returns a view into the caller's text, not a copy, so that text must outlive the result. Only
// the blank character is cut, not tabs; "  Vin : " becomes "Vin :", and a caption of blanks alone
// becomes empty.
std::string_view withoutOuterBlanks(std::string_view caption) {
    while (!caption.empty() && caption.front() == ' ')
        caption.remove_prefix(1);
    while (!caption.empty() && caption.back() == ' ')
        caption.remove_suffix(1);
    return caption;
}

// "Caption: value"; the captions are those of the pages, some of which carry
// their own colon (and blanks around it), some none. The value comes from
// the file: a control character in it is shown, not obeyed.
void line(std::ostream& out, std::string_view caption, std::string_view value) {
    const std::string_view label = withoutOuterBlanks(caption);
    out << label;
    // "Remarks:" keeps its one colon and "Grade" gets one. The empty test must come first, as
    // back() on an empty view is undefined.
    if (label.empty() || label.back() != ':')
        out << ':';
    // An empty value ends the line at the colon, with no blank trailing after it.
    if (!value.empty())
        out << ' ' << VisibleText(value);
    out << '\n';
}

// Names the device as the restore plan settled it. Unchanged means that the stored position chose
// nothing, so the slot's own text is quoted instead: a slot reading 99 gives ("99" is no position
// in the list).
std::string deviceLine(const RestoreOutcome& restored, const ProjectRecord& record,
                       const NumberLocale& locale) {
    switch (restored.plan.deviceSelection) {
    case DeviceSelection::Entry:
        return restored.plan.deviceText;
    case DeviceSelection::None:
        return "(none chosen)";
    case DeviceSelection::Unchanged:
        break;
    }
    return "(\"" + SlotToText(record.slot(ProjectSlot::DevicePosition), locale) +
           "\" is no position in the list)";
}

// An input field under the caption its page shows, with its text.
void fieldLine(std::ostream& out, const DesignSpec& spec, const FieldDefinition& field) {
    // field.text is a pointer to a member of DesignSpec, so one table entry supplies both the
    // caption and the place of the text.
    line(out, field.label, spec.*field.text);
}
// Looks the entry up by its field name, for lines printed outside the walks over the table.
void fieldLine(std::ostream& out, const DesignSpec& spec, std::string_view field) {
    fieldLine(out, spec, FieldDefinitionFor(field));
}

// Lists what is stored, without running the design: the record is restored over fresh
// ProjectInputs and the lines are read from the result. The choices stored in the file decide
// which sections and fields appear.
void printProject(std::ostream& out, const std::string& path, const ProjectRecord& record,
                  const NumberLocale& locale) {
    const RestoreOutcome restored = RestoreInputs(record, ProjectInputs{}, locale);
    const ProjectInputs& in = restored.inputs;
    const ProjectIdentity& id = in.identity;

    out << "Project file: " << VisibleText(path) << "\n\n";
    line(out, texts::ProjectCodeCaption, id.Code);
    line(out, texts::ProjectDescriptionCaption, id.Descri);
    line(out, texts::StartupDateCaption, id.Data);
    line(out, texts::GeneralRemarksCaption, id.Rem);
    const std::string* revisions[] = {&id.Da1, &id.Da2, &id.Da3, &id.Da4, &id.Da5};
    // Index 0 to 4 gives the captions 1 to 5, and the bound must match the array above. The joined
    // caption is a temporary that lives until the call returns, which is long enough for the views
    // taken of it.
    for (int i = 0; i < 5; ++i)
        line(out, std::string(texts::RevisionDatesCaption) + " " + std::to_string(i + 1),
             *revisions[i]);

    out << "\nApplication Inputs\n";
    // The fields Continue always needs, in page order, with the line
    // frequency below the highest mains voltage as on the page.
    for (const FieldDefinition& field : FieldDefinitions()) {
        if (field.required != Required::Always)
            continue;
        fieldLine(out, in.spec, field);
        // Compares member pointers, so the line frequency follows this field wherever the table
        // puts it and whatever its caption says.
        if (field.text == &DesignSpec::VoltMax)
            line(out, texts::LineFrequencyCaption, std::to_string(Hertz(in.spec.LineFrequency)));
    }
    // These fields depend on a choice, so the walk above passes them over and they are asked for
    // by name.
    if (in.spec.TransformerDesign)
        fieldLine(out, in.spec, "TxtVor");
    const bool secondary = in.spec.RegulationType == Regulation::Secondary;
    if (secondary) {
        fieldLine(out, in.spec, "TxtCompeiGain");
        fieldLine(out, in.spec, "TxtStartt");
    }
    line(out, texts::RegulationTypeCaption,
         secondary ? texts::SecondaryRegulationOption : texts::PrimaryRegulationOption);
    line(out, texts::DeviceTypeCaption, deviceLine(restored, record, locale));
    line(out, texts::TransformerDesignCaption,
         in.spec.TransformerDesign ? texts::DesignedTransformerOption
                                   : texts::GivenTransformerOption);

    if (in.spec.TransformerDesign) {
        out << "\nTransformer Design Inputs\n";
        fieldLine(out, in.spec, "TxtFlu");
        const bool suggested = in.spec.CoreChoice == CoreSource::Suggested;
        line(out, "Core parameters",
             suggested ? texts::SuggestedParametersOption : texts::ForcedParametersOption);
        // Only the side in force is printed: the suggested core, or the typed core, area and
        // grade.
        if (suggested) {
            line(out, texts::SuggestedCoreCaption, in.spec.CoreText);
        } else {
            fieldLine(out, in.spec, "TxtTipoCore");
            fieldLine(out, in.spec, "TxtAreaequ");
            line(out, texts::ForcedGradeCaption, in.spec.Grade);
        }
    } else {
        out << "\nTransformer Inputs\n";
        // A second walk over the same table, this time for the fields needed only when the
        // transformer is given.
        for (const FieldDefinition& field : FieldDefinitions())
            if (field.required == Required::GivenTransformer)
                fieldLine(out, in.spec, field);
    }
}

} // namespace

int RunShow(const Arguments& args) {
    CommandLine line("show", CommandLine::Operands::OneFile,
                     "show needs a project file: norix-cli show FILE.sro");
    if (const auto done = line.read(args))
        return *done;
    const std::string& path = line.file();

    ProjectRecord record;
    const FileOutcome outcome = ReadFileIntoRecord(path, record);
    if (!outcome.ok()) {
        std::cerr << "norix-cli: " << outcome.error << '\n';
        return ExitFileError;
    }
    // A short file is no failure: the note goes to the error stream, the listing still follows on
    // the standard output, and the exit code stays ExitOk.
    if (outcome.itemsRead < ProjectRecord::SlotCount)
        std::cerr << "norix-cli: note: the file holds " << outcome.itemsRead << " of the "
                  << ProjectRecord::SlotCount << " items; the other slots count as empty\n";
    printProject(std::cout, path, record, line.locale());
    return ExitOk;
}

} // namespace norix::cli
