#include "reportpages.h"

#include "catalogue.h"
#include "checkedmath.h"
#include "printform.h"

namespace norix {

namespace {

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
    std::vector<ReportRow> rows = {
        {"Minimum AC Input Voltage (V):", spec.VoltMin},
        {"Maximum AC Input Voltage (V):", spec.VoltMax},
        {"Line Frequency  (Hz):", PrintForm(spec.LineFreq == 50 ? 50 : 60, locale)},
        {"Switching Frequency (Hz):", spec.Swfrequ},
        {"Output Voltage  (V):", spec.OutVol},
        {"Nominal Output Power  (W):", spec.OutPw},
        {"Minimum Output Power  (W):", spec.OutPwm},
        {"Efficiency :", spec.Effi},
        {"Input Ripple  (V):", spec.Inripple},
        {"First cell output ripple (V):", spec.Fcripple},
        {"Second cell output ripple (V):", spec.Scripple},
        {" Ro*Co (ohm*uF) :", spec.CoRo},
        {"Soft Startup (msec):", spec.Startt},
    };
    if (spec.TransformerDesign)
        rows.push_back({"Reflected Output Voltage (V):", spec.Vor});
    if (secondary)
        rows.push_back({"Optocoupler Gain:", spec.CompeiGain});
    if (!spec.TransformerDesign) {
        rows.push_back({"Primary Inductance (uH):", spec.L1});
        rows.push_back({"Turns Ratio  (Np/Ns):", spec.NPNS});
        rows.push_back({"Primary Leak.  Inductance (uH):", spec.Llk});
        rows.push_back({"Secondary Turns", spec.N2});
        rows.push_back({"Auxiliary Turns", spec.Na});
    }
    if (secondary)
        rows.push_back({"Regulation Type   ", "Secondary Regulation"});
    else
        rows.push_back({"Regulation Type  ", "Primary Regulation"});
    rows.push_back({"Device Type   ", spec.DeviceText});
    return rows;
}

std::vector<ReportRow> TransformerPageRows(const DesignSpec& spec, const DesignResult& result,
                                           const NumberLocale& locale) {
    if (!spec.TransformerDesign)
        return {
            {"Primary Inductance (uH):", spec.L1}, {"Primary Leak.  Inductance (uH):", spec.Llk},
            {"Turns Ratio  (Np/Ns):", spec.NPNS},  {"Secondary Turns", spec.N2},
            {"Auxiliary Turns", spec.Na},
        };
    return {
        {"Primary inductance (uH):", result.Lp},
        {"Primary number of turns:", result.Np},
        {"Secondary number of turns:", remasked(result.Ns, locale)},
        {"Turns Ratio  (Np/Ns):", result.Ratio},
        {"Core Type", result.Coret},
        {"Effective Area Core (cm^2):", result.Ae},
        {"Ferrite Grade", result.Gra},
        {"Flux Density (Gauss):", result.Flu},
        {"Gap Length (mm):", remasked(result.Gap, locale)},
        {"Auxiliary number of turns:", result.Aux},
    };
}

std::vector<ReportRow> OutputPageRows(const DesignSpec& spec, const DesignResult& result,
                                      const NumberLocale& locale) {
    std::vector<ReportRow> rows = {
        {"Operation Mode", result.Opmode},
        {"Minimum DC input voltage (V):", result.Vmin},
        {"Maximum DC input voltage (V):", result.Vmax},
        {"Computed Input Ripple (V):", remasked(result.Crip, locale)},
        {"Maximum Duty cycle:", result.Dmax},
        {"Primary peak current (A):", result.Ipeak},
        {"Primary RMS current (A):", result.Iprms},
        {"Secondary peak current (A):", result.Ipeaks},
        {"Secondary RMS current (A):", result.Isrms},
        {"Maximum  Drain Voltage (V):", remasked(result.Vdrain, locale)},
        {result.C2Label, result.C2Standard},
        {"Oscillator R2 Value (kohm):", result.R2},
        {"Oscillator C4 Value (nF):", result.C4},
        {"Computed C7 Capacitor(uF):", result.C7},
        {"Computed C8 Capacitor(uF):", result.C8},
    };
    if (!spec.TransformerDesign)
        rows.push_back({"Reflected Output Voltage (V):", result.Vor});
    if (IsRcdClampText(spec.DeviceText)) {
        rows.push_back({"Standard C10 Snubber(nF):", result.Cssn});
        rows.push_back({"Standard Rx Snub. (kohm):", result.Rssn});
        rows.push_back({"Rx dissipated Power (W);", result.Prx});
    } else {
        rows.push_back({"Zener Clamp Voltage (V):", result.Vz});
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
