// The rows of the report pages and the page number line, from a design run
// in both locales.

#include "reportpages.h"

#include "designengine.h"
#include "printform.h"
#include "workeddesign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace norix;

namespace {

bool hasLabel(const std::vector<ReportRow>& rows, const std::string& label) {
    return std::any_of(rows.begin(), rows.end(),
                       [&](const ReportRow& r) { return r.label == label; });
}

std::string valueOf(const std::vector<ReportRow>& rows, const std::string& label) {
    for (const auto& r : rows)
        if (r.label == label)
            return r.value;
    return "<none>";
}

} // namespace

TEST(ReportPages, PrintFormAndPageNumberLine) {
    EXPECT_EQ(PrintForm(1, NumberLocale::point()), " 1 ");
    EXPECT_EQ(PrintForm(0, NumberLocale::point()), " 0 ");
    EXPECT_EQ(PrintForm(-2.5, NumberLocale::comma()), "-2,5 ");
    EXPECT_EQ(PrintForm(10.2, NumberLocale::point()), " 10.2 ");
    EXPECT_EQ(PageNumberText(1, NumberLocale::point()), "Pag.   1 ");
    EXPECT_EQ(PageNumberText(12, NumberLocale::comma()), "Pag.   12 ");
}

TEST(ReportPages, InputRowsPerRegulationAndTransformer) {
    struct Case {
        bool secondary, designed;
        std::vector<std::string> present, absent;
    };
    const std::vector<Case> cases = {
        {false,
         true,
         {"Reflected Output Voltage (V):", "Regulation Type  "},
         {"Optocoupler Gain:", "Primary Inductance (uH):", "Regulation Type   "}},
        {true,
         true,
         {"Reflected Output Voltage (V):", "Optocoupler Gain:", "Regulation Type   "},
         {"Auxiliary Turns", "Regulation Type  "}},
        {true,
         false,
         {"Optocoupler Gain:", "Primary Inductance (uH):", "Turns Ratio  (Np/Ns):",
          "Primary Leak.  Inductance (uH):", "Secondary Turns", "Auxiliary Turns"},
         {"Reflected Output Voltage (V):"}},
    };
    for (const auto& c : cases) {
        DesignSpec spec = c.designed ? test::workedSpec() : test::givenTransformerSpec();
        spec.RegulationType = c.secondary ? Regulation::Secondary : Regulation::Primary;
        spec.CompeiGain = "1";
        const auto rows = InputPageRows(spec, NumberLocale::point());
        for (const auto& label : c.present)
            EXPECT_TRUE(hasLabel(rows, label)) << label;
        for (const auto& label : c.absent)
            EXPECT_FALSE(hasLabel(rows, label)) << label;
        EXPECT_EQ(rows.front().label, "Minimum AC Input Voltage (V):");
        EXPECT_EQ(rows.back().label, "Device Type   ");
        EXPECT_EQ(rows.back().value, spec.DeviceText);
        EXPECT_EQ(rows[rows.size() - 2].value,
                  c.secondary ? "Secondary Regulation" : "Primary Regulation");
    }
    DesignSpec at60 = test::workedSpec();
    at60.LineFrequency = LineFrequency::Hz60;
    EXPECT_EQ(valueOf(InputPageRows(at60, NumberLocale::point()), "Line Frequency  (Hz):"), " 60 ");
}

TEST(ReportPages, OutputAndTransformerRowsFromARun) {
    for (const NumberLocale locale : {NumberLocale::point(), NumberLocale::comma()}) {
        for (const int device : {0, 1}) { // RCD snubber, then Zener clamp
            DesignSpec spec = test::workedSpec(locale);
            spec.DeviceIndex = device;
            spec.DeviceText =
                DeviceListEntries(Regulation::Primary)[static_cast<std::size_t>(device)];
            spec.CircuitVariant = device;
            DesignEngine engine(locale);
            ASSERT_TRUE(engine.ValidateSpecification(spec, {}).accepted);
            engine.RunDesignEngine(spec);
            const DesignResult& r = engine.result();

            const auto out = OutputPageRows(spec, r, locale);
            EXPECT_EQ(out.front(), (ReportRow{"Operation Mode", r.Opmode}));
            EXPECT_EQ(valueOf(out, r.C2Label), r.C2Standard);
            EXPECT_EQ(valueOf(out, "Computed Input Ripple (V):"),
                      FormatMasked(ToNumber(r.Crip, locale), "###.##", locale));
            EXPECT_EQ(hasLabel(out, "Standard C10 Snubber(nF):"), device == 0);
            EXPECT_EQ(hasLabel(out, "Rx dissipated Power (W);"), device == 0);
            EXPECT_EQ(hasLabel(out, "Zener Clamp Voltage (V):"), device == 1);
            EXPECT_FALSE(hasLabel(out, "Reflected Output Voltage (V):"));

            const auto tra = TransformerPageRows(spec, r, locale);
            ASSERT_EQ(tra.size(), 10u);
            EXPECT_EQ(tra[0], (ReportRow{"Primary inductance (uH):", r.Lp}));
            EXPECT_EQ(tra[9], (ReportRow{"Auxiliary number of turns:", r.Aux}));
        }
    }
}

// Turns and gap are written again through "###.##": a whole number of turns
// keeps its separator, a gap below 1 loses its leading zero.
TEST(ReportPages, TransformerValuesThroughTheMask) {
    DesignResult r;
    r.Ns = "12";
    r.Gap = "0,5";
    const auto rows = TransformerPageRows(test::workedSpec(), r, NumberLocale::comma());
    EXPECT_EQ(valueOf(rows, "Secondary number of turns:"), "12,");
    EXPECT_EQ(valueOf(rows, "Gap Length (mm):"), ",5");

    r.Gap = "";
    EXPECT_EQ(valueOf(TransformerPageRows(test::workedSpec(), r, NumberLocale::comma()),
                      "Gap Length (mm):"),
              "");

    const DesignSpec given = test::givenTransformerSpec();
    const auto givenRows = TransformerPageRows(given, r, NumberLocale::point());
    EXPECT_EQ(givenRows.size(), 5u);
    EXPECT_EQ(valueOf(givenRows, "Primary Inductance (uH):"), "1000");
    EXPECT_EQ(TransformerPageTitle("a.sro", false), "Transformer Input  - a.sro  Project");
    EXPECT_EQ(TransformerPageTitle("a.sro", true), "Transformer Output  - a.sro  Project");
}
