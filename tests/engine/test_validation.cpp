/*
 * Checks the gate in front of a design run: ValidateSpecification either accepts a DesignSpec or
 * refuses it with one message and the field to focus. It also writes into the spec it is given,
 * repairing separators, restoring device and core texts and setting Vdson. Most tests start from
 * the worked design, change a few fields and validate with a new engine, so one case cannot colour
 * the next. Acceptance updates the device code and the capacitor choice in the engine's state, and
 * RunDesignEngine is called only after it.
 */
#include "designengine.h"
#include "inputfields.h"
#include "workeddesign.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

using namespace norix;
using norix::test::givenTransformerSpec;
using norix::test::workedSpec;

namespace {

const NumberLocale Point = NumberLocale::point();
const NumberLocale Comma = NumberLocale::comma();
// Shared by all the missing entries, so only the focus field tells which group was incomplete.
const char* const Incomplete = "Input is not complete !!!!";

// The change is applied to a fresh worked design. An accepted row also expects an empty message
// and an empty focus.
struct RefusalCase {
    const char* name;
    std::function<void(DesignSpec&)> change;
    const char* message; // nullptr: accepted
    const char* focus;
};

// Fills the gain and the soft start as well, so that a case can blank just the one it is about.
// The index goes into the list unchecked and must be a valid position.
void setSecondary(DesignSpec& spec, int index) {
    spec.RegulationType = Regulation::Secondary;
    spec.DeviceIndex = index;
    spec.DeviceText = DeviceListEntries(Regulation::Secondary)[static_cast<std::size_t>(index)];
    spec.CompeiGain = "0.5";
    spec.Startt = "10";
}

// Index and text are set together, because a text that is not in the device list would be replaced
// during validation.
void setNorix50(DesignSpec& spec) {
    spec.DeviceIndex = 2;
    spec.DeviceText = DeviceListEntries(Regulation::Primary)[2];
}

// Supplies the area that a forced core is refused without. The point in it is fixed, so under a
// decimal comma it needs repair like any typed text.
void setForced(DesignSpec& spec) {
    spec.CoreChoice = CoreSource::Forced;
    spec.TipoCore = "EFD25";
    spec.Areaequ = "0.58";
    spec.Grade = "N87";
}

} // namespace

// The rows pin the order of the checks as much as the bounds: missing entries come before ranges,
// and the first failure decides the answer. A missing entry focuses the first field of its group,
// not the blank one, so an empty OutPwm leads to TxtVoltMin and an empty Na to TxtL1. A range
// failure focuses the field itself.
TEST(ValidateSpecification, RefusesTheFirstFailingCheckWithItsMessageAndField) {
    const RefusalCase cases[] = {
        {"worked design", [](DesignSpec&) {}, nullptr, ""},
        // missing entries, in the order they are looked at
        {"gain",
         [](DesignSpec& s) {
             // A gain of blanks counts as missing, just like an empty one.
             setSecondary(s, 0);
             s.CompeiGain = " ";
         },
         Incomplete, "TxtCompeiGain"},
        {"soft start 4..7",
         [](DesignSpec& s) {
             // At index 3 the soft start is required; the row with index 5 leaves the same field
             // empty and is accepted.
             setSecondary(s, 3);
             s.Startt = "";
         },
         Incomplete, "TxtStartt"},
        {"no soft start for POT1",
         [](DesignSpec& s) {
             setSecondary(s, 5);
             s.Startt = "";
         },
         nullptr, ""},
        {"gain before inputs",
         [](DesignSpec& s) {
             // Both fields are empty, and the focus shows that the gain is looked at first.
             setSecondary(s, 0);
             s.CompeiGain = "";
             s.VoltMin = "";
         },
         Incomplete, "TxtCompeiGain"},
        {"input", [](DesignSpec& s) { s.OutPwm = ""; }, Incomplete, "TxtVoltMin"},
        {"Vor after the inputs",
         [](DesignSpec& s) {
             // CoRo belongs to the group checked before Vor, so its blank wins and the focus lands
             // on TxtVoltMin although VoltMin is filled.
             s.Vor = "";
             s.CoRo = " ";
         },
         Incomplete, "TxtVoltMin"},
        {"Vor", [](DesignSpec& s) { s.Vor = ""; }, Incomplete, "TxtVor"},
        {"Flu", [](DesignSpec& s) { s.Flu = " "; }, Incomplete, "TxtVor"},
        {"given N2",
         [](DesignSpec& s) {
             s = givenTransformerSpec();
             s.Na = "";
         },
         Incomplete, "TxtL1"},
        {"given needs no Vor",
         [](DesignSpec& s) {
             s = givenTransformerSpec();
             s.Vor = "";
         },
         nullptr, ""},
        {"forced area",
         [](DesignSpec& s) {
             setForced(s);
             s.Areaequ = "";
         },
         Incomplete, "TxtTipoCore"},
        {"forced with a given transformer needs nothing",
         [](DesignSpec& s) {
             s = givenTransformerSpec();
             s.CoreChoice = CoreSource::Forced;
         },
         nullptr, ""},
        // unreadable texts: the field's own out-of-range refusal
        {"letters in a digit field", [](DesignSpec& s) { s.Swfrequ = "100k"; },
         "Switching Frequency out of range !!!!", "TxtSwfrequ"},
        {"lone separator", [](DesignSpec& s) { s.Effi = "."; }, "Efficiency out of range !!!!",
         "TxtEffi"},
        {"unreadable minimum power", [](DesignSpec& s) { s.OutPwm = "1,2,3"; },
         "Minimum Out Power out of range !!!!", "TxtOutPwm"},
        {"area 0",
         [](DesignSpec& s) {
             // A zero is an entry that can be read, so it passes the completeness check and is
             // refused by the range, with the focus on the area itself.
             setForced(s);
             s.Areaequ = "0";
         },
         "Effective area Core out of range !!!!", "TxtAreaequ"},
        // ranges, bounds inclusive
        {"VoltMin low", [](DesignSpec& s) { s.VoltMin = "84"; },
         "Minimum AC Input Voltage out of range !!!!", "TxtVoltMin"},
        {"VoltMin 85 VoltMax 85", [](DesignSpec& s) { s.VoltMax = "85"; },
         "Maximum AC Input Voltage out of range !!!!", "TxtVoltMax"},
        {"VoltMax below VoltMin",
         [](DesignSpec& s) {
             // Each voltage is within its own range here; only the comparison between them fails.
             s.VoltMin = "195";
             s.VoltMax = "150";
         },
         "Maximum AC Input Voltage lower than Minimum Ac Input Voltage !!!!", "TxtVoltMax"},
        {"OutPwm above OutPw",
         [](DesignSpec& s) {
             // 21 W is above the 20 W output and would be refused too, but VoltMin is checked
             // earlier.
             s.OutPwm = "21";
             s.VoltMin = "300";
         },
         "Minimum AC Input Voltage out of range !!!!", "TxtVoltMin"},
        {"OutPwm above OutPw before VoltMax",
         [](DesignSpec& s) {
             // Together with the row before, this places the minimum power between VoltMin and
             // VoltMax in the order of checks.
             s.OutPwm = "21";
             s.VoltMax = "1";
         },
         "Minimum Out Power out of range !!!!", "TxtOutPwm"},
        {"OutPwm equal to OutPw", [](DesignSpec& s) { s.OutPwm = "20"; }, nullptr, ""},
        {"OutPwm 0.1", [](DesignSpec& s) { s.OutPwm = "0.1"; }, nullptr, ""},
        {"Swfrequ high", [](DesignSpec& s) { s.Swfrequ = "200001"; },
         "Switching Frequency out of range !!!!", "TxtSwfrequ"},
        {"Swfrequ bounds",
         [](DesignSpec& s) {
             // Both values sit exactly on their upper bounds; 200001 in the row above is already
             // refused.
             s.Swfrequ = "200000";
             s.VoltMax = "300";
         },
         nullptr, ""},
        {"OutVol", [](DesignSpec& s) { s.OutVol = "4.9"; }, "Output Voltage out of range !!!!",
         "TxtOutVol"},
        {"60 W on a Norix50",
         [](DesignSpec& s) {
             // The power limit depends on the device: the next row has the same 60 W with the
             // worked design's own device and is accepted.
             setNorix50(s);
             s.OutPw = "60";
         },
         "Nominal Output Power out of range !!!!", "TxtOutPw"},
        {"60 W on a Norix100", [](DesignSpec& s) { s.OutPw = "60"; }, nullptr, ""},
        {"Effi", [](DesignSpec& s) { s.Effi = "0.86"; }, "Efficiency out of range !!!!", "TxtEffi"},
        {"Inripple", [](DesignSpec& s) { s.Inripple = "101"; }, "Input Ripple out of range !!!!",
         "TxtInripple"},
        {"Fcripple", [](DesignSpec& s) { s.Fcripple = "2.5"; },
         "First cell output ripple out of range !!!!", "TxtFcripple"},
        {"Scripple before the comparison", [](DesignSpec& s) { s.Scripple = "0.005"; },
         "Second cell output ripple out of range !!!!", "TxtScripple"},
        {"equal ripples",
         [](DesignSpec& s) {
             // Each ripple is allowed on its own, but the second must be strictly below the first,
             // so equality is refused.
             s.Fcripple = "0.5";
             s.Scripple = "0.5";
         },
         "Second cell output ripple  egual or higher than first cell output ripple !!!!",
         "TxtScripple"},
        {"CoRo", [](DesignSpec& s) { s.CoRo = "201"; }, "Ro*Co out of range !!!!", "TxtCoRo"},
        {"Vor", [](DesignSpec& s) { s.Vor = "49"; }, "Reflected Output Voltage out of range !!!!",
         "TxtVor"},
        {"Flu", [](DesignSpec& s) { s.Flu = "3001"; }, "Flux Density out of range !!!!", "TxtFlu"},
        {"L1",
         [](DesignSpec& s) {
             s = givenTransformerSpec();
             s.L1 = "1501";
         },
         "Primary Inductance out of range !!!!", "TxtL1"},
        {"NPNS",
         [](DesignSpec& s) {
             s = givenTransformerSpec();
             s.NPNS = "0.4";
         },
         "Turns Ratio out of range !!!!", "TxtNPNS"},
        {"Llk",
         [](DesignSpec& s) {
             s = givenTransformerSpec();
             s.Llk = "0";
         },
         "Primary leakage Inductance out of range !!!!", "TxtLlk"},
        {"Vor unchecked when given",
         [](DesignSpec& s) {
             // 10 is far below the range, where 49 already fails, yet with a given transformer Vor
             // is neither required nor range-checked.
             s = givenTransformerSpec();
             s.Vor = "10";
         },
         nullptr, ""},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Validation writes into both the spec and the engine's state, so each row needs its own
        // pair.
        DesignSpec spec = workedSpec();
        c.change(spec);
        DesignEngine engine;
        const ValidationOutcome outcome = engine.ValidateSpecification(spec, {});
        EXPECT_EQ(outcome.accepted, c.message == nullptr);
        EXPECT_EQ(outcome.message, c.message ? c.message : "");
        EXPECT_EQ(outcome.focusField, c.focus);
    }
}

// The text is swapped at most once and then read, whatever the result means. Under the comma
// "0,80" is a good 0.8, but it formats back as "0,8", is swapped to "0.80" and reads as 80,
// outside the range. The swapped text stays in the spec even when the design is refused, as the
// lone "." that becomes "," shows.
TEST(ValidateSpecification, RepairsTheDecimalSeparatorAndWritesTheTextBack) {
    struct Case {
        NumberLocale locale;
        const char* typed;
        const char* repaired;
        bool accepted; // Effi within 0.3..0.85 after the repair
    };
    const Case cases[] = {
        {Comma, "0,8", "0,8", true},
        {Comma, "0.8", "0,8", true},    // a point reads as a group
                                        // separator: 8
        {Comma, "0,80", "0.80", false}, // a trailing zero fails the format-back test: 80
        {Point, "0.8", "0.8", true},
        {Point, "0,8", "0.8", true},
        {Point, "0.80", "0,80", false},
        {Point, "0.8 ", "0.8 ", true}, // the one trailing blank a field may keep
        {Point, ".", ",", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " with decimal '" + c.locale.decimal + "'");
        // The other fields are typed in the case's own locale, so Effi is the only one that can
        // cause a refusal.
        DesignSpec spec = workedSpec(c.locale);
        spec.Effi = c.typed;
        DesignEngine engine(c.locale);
        const ValidationOutcome outcome = engine.ValidateSpecification(spec, {});
        EXPECT_EQ(spec.Effi, c.repaired);
        EXPECT_EQ(outcome.accepted, c.accepted) << outcome.message;
        EXPECT_EQ(outcome.focusField, c.accepted ? "" : "TxtEffi");
    }
}

// A project saved under one decimal separator and opened under the other:
// every decimal field of the file comes back with the PC's separator on
// Continue, in the DesignSpec the run reads and the next save stores. Unrepaired,
// "1.5" would read as 15 on a decimal-comma PC.
TEST(ValidateSpecification, EveryDecimalFieldOfAProjectIsRepaired) {
    struct Case {
        const char* field;
        // A pointer to member lets one loop write and read back whichever field the row names.
        std::string DesignSpec::*text;
        const char* typed;
        const char* repaired;
        std::function<void(DesignSpec&)> setUp; // where the field counts
    };
    const auto none = [](DesignSpec&) {};
    const Case cases[] = {
        {"TxtOutVol", &DesignSpec::OutVol, "12.5", "12,5", none},
        {"TxtOutPwm", &DesignSpec::OutPwm, "1.5", "1,5", none},
        {"TxtEffi", &DesignSpec::Effi, "0.8", "0,8", none},
        {"TxtFcripple", &DesignSpec::Fcripple, "0.5", "0,5", none},
        {"TxtScripple", &DesignSpec::Scripple, "0.05", "0,05", none},
        {"TxtNPNS", &DesignSpec::NPNS, "7.5", "7,5",
         [](DesignSpec& s) { s = givenTransformerSpec(Comma); }},
        {"TxtAreaequ", &DesignSpec::Areaequ, "0.58", "0,58", setForced},
        {"TxtCompeiGain", &DesignSpec::CompeiGain, "0.5", "0,5",
         [](DesignSpec& s) { setSecondary(s, 0); }},
    };
    std::set<std::string> covered;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        covered.insert(c.field);
        DesignSpec spec = workedSpec(Comma);
        // The set-up must run before the typed text is stored: it may replace the whole spec or
        // fill this very field, and would wipe out the text under test.
        c.setUp(spec);
        spec.*(c.text) = c.typed;
        DesignEngine engine(Comma);
        const ValidationOutcome outcome = engine.ValidateSpecification(spec, {});
        EXPECT_TRUE(outcome.accepted) << outcome.message;
        EXPECT_EQ(spec.*(c.text), c.repaired);
        // Typed with the PC's own separator, nothing changes.
        spec.*(c.text) = c.repaired;
        // The second pass starts from the repaired text, so a repair that undid itself would show
        // here.
        engine.ValidateSpecification(spec, {});
        EXPECT_EQ(spec.*(c.text), c.repaired);
    }
    // The digit fields are left as typed: "1.5" there is no decimal to repair.
    DesignSpec digits = workedSpec(Comma);
    // Under the comma "2.0" reads as 20 and would fail the format-back test, so a repair wrongly
    // applied to this field would turn it into "2,0".
    digits.Inripple = "2.0";
    DesignEngine engine(Comma);
    engine.ValidateSpecification(digits, {});
    EXPECT_EQ(digits.Inripple, "2.0");

    // Compares the cases with the engine's own field table: a decimal field added there without a
    // row above fails the test.
    for (const FieldDefinition& field : FieldDefinitions())
        if (field.keys == KeyClass::Decimal)
            EXPECT_TRUE(covered.count(field.name)) << field.name << " has no case";
}

TEST(ValidateSpecification, AcceptanceSetsDeviceCodeVdsonAndAFreshCapacitorChoice) {
    DesignSpec spec = workedSpec();
    // Start values that differ from the expected ones, here and for C2Chosen, prove that
    // acceptance does the writing.
    spec.Vdson = "7";
    setNorix50(spec);
    DesignEngine engine;
    engine.mutableState().C2Chosen = 1;
    ASSERT_TRUE(engine.ValidateSpecification(spec, {}).accepted);
    EXPECT_EQ(engine.state().Device, Device::Norix50);
    EXPECT_EQ(spec.Vdson, "5");
    EXPECT_EQ(engine.state().C2Chosen, 0);

    // The same engine and spec go on to a secondary device, whose index 6 must select circuit
    // variant 10.
    setSecondary(spec, 6);
    ASSERT_TRUE(engine.ValidateSpecification(spec, {}).accepted);
    EXPECT_EQ(spec.CircuitVariant, 10);

    // A refusal leaves the capacitor choice and the device code alone.
    spec = workedSpec();
    // The worked design accepts 60 W where the Norix50 entry refuses it, so it names another
    // device. Had the refusal written the device code, the state would no longer say Norix50.
    spec.VoltMin = "10";
    engine.mutableState().C2Chosen = 1;
    EXPECT_FALSE(engine.ValidateSpecification(spec, {}).accepted);
    EXPECT_EQ(engine.state().C2Chosen, 1);
    EXPECT_EQ(engine.state().Device, Device::Norix50);
}

TEST(ValidateSpecification, RestoresAnEmptyOrForeignDeviceText) {
    for (const char* text : {"", " ", "Norix 100 - RCD"}) {
        SCOPED_TRACE(text);
        DesignSpec spec = workedSpec();
        spec.DeviceText = text;
        spec.DeviceIndex = -1;
        DesignEngine engine;
        // The second argument gives the list position to fall back on when the device text is
        // empty or not in the list. It sets both text and index, and the device code follows from
        // the restored entry.
        ASSERT_TRUE(engine.ValidateSpecification(spec, {3}).accepted);
        EXPECT_EQ(spec.DeviceText, "Norix50  _ Prim. Reg. - Zener");
        EXPECT_EQ(spec.DeviceIndex, 3);
        EXPECT_EQ(engine.state().Device, Device::Norix50);
    }
    DesignSpec spec = workedSpec();
    spec.DeviceText = "";
    DesignEngine engine;
    // Position 7 ends at the first primary entry, whereas 3 above picked its own entry.
    ASSERT_TRUE(engine.ValidateSpecification(spec, {7}).accepted);
    EXPECT_EQ(spec.DeviceText, DeviceListEntries(Regulation::Primary)[0]);
}

// The output power picks the suggestion only when the text is not a list entry: nothing chosen at
// 50 W gives entry 3. A listed core is kept even if the power would suggest another, so entry 0
// stays at 60 W although an unlisted text there gives entry 6.
TEST(ValidateSpecification, ResuggestsAnEmptyOrForeignCoreForTheOutputPower) {
    struct Case {
        const char* core;
        const char* power;
        const char* expected;
    };
    // The cases hold c_str() pointers into these strings, so the list has to stay alive until the
    // loop ends.
    const auto& cores = CoreListEntries();
    const Case cases[] = {
        {"", "20", cores[0].c_str()},
        {" ", "50", cores[3].c_str()},
        {"ETD29", "60", cores[6].c_str()}, // a core name alone is not a list entry
        {cores[0].c_str(), "60", cores[0].c_str()},
        {cores[11].c_str(), "5", cores[11].c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("core \"") + c.core + "\" at " + c.power + " W");
        DesignSpec spec = workedSpec();
        spec.CoreText = c.core;
        spec.OutPw = c.power;
        DesignEngine engine;
        engine.ValidateSpecification(spec, {});
        EXPECT_EQ(spec.CoreText, c.expected);
    }
    // A forced core does not touch the list.
    DesignSpec forced = workedSpec();
    setForced(forced);
    // Empty text would be replaced for a core from the list; with a forced core it must stay empty
    // and still be accepted.
    forced.CoreText = "";
    DesignEngine engine;
    ASSERT_TRUE(engine.ValidateSpecification(forced, {}).accepted);
    EXPECT_EQ(forced.CoreText, "");
}

TEST(ValidateSpecification, ARefusalChangesNoResult) {
    DesignSpec spec = workedSpec();
    DesignEngine engine;
    ASSERT_TRUE(engine.ValidateSpecification(spec, {}).accepted);
    engine.RunDesignEngine(spec);
    // These are copies. A reference into the engine's result would follow any change and the
    // comparison below could not fail.
    const std::string vmin = engine.result().Vmin;
    const std::string lp = engine.result().Lp;

    // The value can be read but is far above the range of CoRo, where 201 is already refused, so
    // the refusal comes from the range checks after a complete run.
    spec.CoRo = "1000";
    EXPECT_FALSE(engine.ValidateSpecification(spec, {}).accepted);
    EXPECT_EQ(engine.result().Vmin, vmin);
    EXPECT_EQ(engine.result().Lp, lp);
}
