#include "reportpages.h"

#include "catalogue.h"
#include "checkedmath.h"
#include "inputfields.h"
#include "printform.h"
#include "resultrows.h"
#include "usertexts.h"

namespace norix {

namespace {

// The captions of the result pages and of the input fields, as the
// windows show them.
std::string caption(std::string_view resultRow) {
    return ResultRowFor(resultRow).caption;
}

// An input field's row: the caption of its label and its text as typed.
ReportRow inputRow(const DesignSpec& spec, const FieldDefinition& field) {
    return {field.label, spec.*field.text};
}
ReportRow inputRow(const DesignSpec& spec, std::string_view field) {
    return inputRow(spec, FieldDefinitionFor(field));
}

// A shown text written again with the mask "###.##"; empty when unreadable.
std::string remasked(const std::string& shown, const NumberLocale& locale) {
    try {
        return FormatMasked(ToNumber(shown, locale), "###.##", locale);
    } catch (const StepFailed&) {
        return {};
    }
}

std::string titled(std::string_view before, std::string_view title, std::string_view after) {
    std::string text(before);
    text += title;
    text += after;
    return text;
}

} // namespace

std::string PageNumberText(int pageNumber, const NumberLocale& locale) {
    return "Pag.  " + PrintForm(pageNumber, locale);
}

std::vector<ReportRow> IdentificationRows(const ProjectIdentity& id) {
    return {
        {"Project Code: ", id.Code},         {"Project Description: ", id.Descri},
        {"Startup Date: ", id.Data},         {"General Remarks: ", id.Rem},
        {"Project Revision Date: ", id.Da1}, {"Project Revision Date: ", id.Da2},
        {"Project Revision Date: ", id.Da3}, {"Project Revision Date: ", id.Da4},
        {"Project Revision Date: ", id.Da5},
    };
}

std::string IdentificationHeading(std::string_view title) {
    return titled("", title, "   project");
}
std::string GraphsHeading(std::string_view title) {
    return titled("Graphics  ", title, "   project");
}
std::string SchematicHeading(std::string_view title) {
    return titled("Schematic ", title, "   project");
}
std::string InputPageTitle(std::string_view title) {
    return titled(" Input  - ", title, "  Project");
}
std::string OutputPageTitle(std::string_view title) {
    return titled(" Output  - ", title, "  Project");
}
std::string TransformerPageTitle(std::string_view title, bool transformerDesigned) {
    return titled(transformerDesigned ? "Transformer Output  - " : "Transformer Input  - ", title,
                  "  Project");
}

std::vector<ReportRow> InputPageRows(const DesignSpec& spec, const NumberLocale& locale) {
    const bool secondary = spec.RegulationType == Regulation::Secondary;
    // The fields Continue always needs, in page order, with the line
    // frequency below the highest mains voltage as on the page; then the soft
    // start, and the fields of the transformer and regulation chosen.
    std::vector<ReportRow> rows;
    for (const FieldDefinition& field : FieldDefinitions()) {
        if (field.required != Required::Always)
            continue;
        rows.push_back(inputRow(spec, field));
        if (field.text == &DesignSpec::VoltMax)
            rows.push_back(
                {texts::LineFrequencyCaption, PrintForm(Hertz(spec.LineFrequency), locale)});
    }
    rows.push_back(inputRow(spec, "TxtStartt"));
    if (spec.TransformerDesign)
        rows.push_back(inputRow(spec, "TxtVor"));
    if (secondary)
        rows.push_back(inputRow(spec, "TxtCompeiGain"));
    if (!spec.TransformerDesign)
        for (const FieldDefinition& field : FieldDefinitions())
            if (field.required == Required::GivenTransformer)
                rows.push_back(inputRow(spec, field));
    if (secondary)
        rows.push_back({"Regulation Type   ", texts::SecondaryRegulationOption});
    else
        rows.push_back({"Regulation Type  ", texts::PrimaryRegulationOption});
    rows.push_back({"Device Type   ", spec.DeviceText});
    return rows;
}

std::vector<ReportRow> TransformerPageRows(const DesignSpec& spec, const DesignResult& result,
                                           const NumberLocale& locale) {
    if (!spec.TransformerDesign)
        return {
            inputRow(spec, "TxtL1"), inputRow(spec, "TxtLlk"), inputRow(spec, "TxtNPNS"),
            inputRow(spec, "TxtN2"), inputRow(spec, "TxtNa"),
        };
    return {
        {caption("Lp"), result.Lp},
        {caption("Np"), result.Np},
        {caption("Ns"), remasked(result.Ns, locale)},
        {caption("Ratio"), result.Ratio},
        {caption("Coret"), result.Coret},
        {caption("Ae"), result.Ae},
        {caption("Gra"), result.Gra},
        {caption("Flu"), result.Flu},
        {caption("Gap"), remasked(result.Gap, locale)},
        {caption("Aux"), result.Aux},
    };
}

std::vector<ReportRow> OutputPageRows(const DesignSpec& spec, const DesignResult& result,
                                      const NumberLocale& locale) {
    std::vector<ReportRow> rows = {
        {caption("Opmode"), result.Opmode},  {caption("Vmin"), result.Vmin},
        {caption("Vmax"), result.Vmax},      {caption("Crip"), remasked(result.Crip, locale)},
        {caption("Dmax"), result.Dmax},      {caption("Ipeak"), result.Ipeak},
        {caption("Iprms"), result.Iprms},    {caption("Ipeaks"), result.Ipeaks},
        {caption("Isrms"), result.Isrms},    {caption("Vdrain"), remasked(result.Vdrain, locale)},
        {result.C2Label, result.C2Standard}, {caption("R2"), result.R2},
        {caption("C4"), result.C4},          {caption("C7"), result.C7},
        {caption("C8"), result.C8},
    };
    if (!spec.TransformerDesign)
        rows.push_back({caption("Vor"), result.Vor});
    if (IsRcdClampText(spec.DeviceText)) {
        rows.push_back({caption("Cssn"), result.Cssn});
        rows.push_back({caption("Rssn"), result.Rssn});
        rows.push_back({caption("Prx"), result.Prx});
    } else {
        rows.push_back({caption("Vz"), result.Vz});
    }
    return rows;
}

const std::vector<std::string>& LegalNoticeLines() {
    static const std::vector<std::string> lines = {
        "The information in this report is believed to be accurate and reliable. However, no",
        "responsibility is assumed for the consequences of its use, nor for any infringement of",
        "patents or other rights of third parties which may result from its use. No licence is",
        "granted by implication or otherwise under any patent or patent rights.",
        "This software may not be lent, leased or modified, nor integrated in whole or in part",
        "into other applications, without written permission.",
        "Specifications mentioned in this publication are subject to change without notice.",
        "This publication supersedes and replaces all information previously supplied.",
    };
    return lines;
}

const std::vector<std::string>& SupportNoticeLines() {
    static const std::vector<std::string> lines = {
        "For problems with this software, or suggestions to improve it, please contact the",
        "support team of the software through the address given with your copy.",
        "A response form is supplied with the software for your comments.",
    };
    return lines;
}

} // namespace norix
