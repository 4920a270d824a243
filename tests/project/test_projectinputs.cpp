#include "designengine.h"
#include "projectfile.h"
#include "projectinputs.h"
#include "testsupport.h"
#include "usertexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace norix;
using norix::test::Fixture;
using norix::test::ReadBytes;

namespace {

const NumberLocale Point = NumberLocale::point();

// The input state of a realistic design, primary regulation, suggested core.
ProjectInputs PrimaryDesign() {
    ProjectInputs in;
    in.identity = {"PS-20", "Wall adapter", "2026-01-12", "", "", "", "", "", ""};
    in.spec.VoltMin = "85";
    in.spec.VoltMax = "264";
    in.spec.Swfrequ = "100000";
    in.spec.OutVol = "12";
    in.spec.OutPw = "20";
    in.spec.Effi = "0.8";
    in.spec.Inripple = "20";
    in.spec.Vor = "100";
    in.spec.Fcripple = "0.5";
    in.spec.Scripple = "0.05";
    in.spec.CoRo = "65";
    in.spec.OutPwm = "2";
    in.spec.Flu = "2000";
    in.spec.Startt = " ";
    in.spec.DeviceIndex = 0;
    in.spec.CoreText = "E20     (Power Range 10-20W)";
    in.LblSugCore = "Suggested Core";
    return in;
}

ProjectInputs SecondaryDesign() {
    ProjectInputs in = PrimaryDesign();
    in.spec.RegulationType = Regulation::Secondary;
    in.spec.DeviceIndex = 5;
    in.spec.CompeiGain = "0.5";
    in.spec.Startt = "10";
    return in;
}

std::vector<std::string> LinesOf(const ProjectRecord& record) {
    const std::string bytes = EncodeProjectFile(record);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    return lines;
}

ProjectRecord SavedAndReopened(const ProjectRecord& record) {
    ProjectRecord reopened;
    DecodeProjectFile(EncodeProjectFile(record), reopened);
    return reopened;
}

} // namespace

TEST(RefreshRecord, ANewProjectLeavesTheSlotsNoSaveOwnsEmpty) {
    ProjectRecord record;
    RefreshRecord(record, PrimaryDesign());
    const auto lines = LinesOf(record);
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_EQ(lines[9], "\"85\"");
    EXPECT_EQ(lines[25], "#TRUE#");
    EXPECT_EQ(lines[30], "0");
    EXPECT_EQ(lines[31], "\"E20     (Power Range 10-20W)\"");
    EXPECT_EQ(lines[33], "#TRUE#") << "any caption but \"Selected Core\" is true";
    EXPECT_EQ(lines[34], "\"0\"");
    EXPECT_EQ(lines[37], "\" \"") << "a box never filled keeps its single blank";
    for (int slot : {36, 39, 40, 43, 44, 45, 46, 47, 48, 49, 50})
        EXPECT_EQ(lines[static_cast<std::size_t>(slot - 1)], "") << "slot " << slot;
    EXPECT_EQ(lines[40], "\"\"");
    EXPECT_EQ(lines[41], "\"\"");
}

TEST(RefreshRecord, SecondaryRegulationWritesUnquotedZerosThatPrimaryThenKeeps) {
    ProjectRecord record;
    RefreshRecord(record, SecondaryDesign());
    auto lines = LinesOf(record);
    EXPECT_EQ(lines[38], "0");
    EXPECT_EQ(lines[39], "0");
    EXPECT_EQ(lines[40], "\"0.5\"");
    EXPECT_EQ(lines[41], "0");

    ProjectInputs primary = SecondaryDesign();
    primary.spec.RegulationType = Regulation::Primary;
    RefreshRecord(record, primary);
    lines = LinesOf(record);
    EXPECT_EQ(lines[38], "0") << "slots 39 and 40 are not refreshed under primary regulation";
    EXPECT_EQ(lines[39], "0");
    EXPECT_EQ(lines[40], "\"\"");
    EXPECT_EQ(lines[41], "\"\"");
}

TEST(RefreshRecord, BackToTheSuggestedCoreKeepsTheForcedGradeInSlot36) {
    ProjectInputs forced = PrimaryDesign();
    forced.spec.CoreChoice = CoreSource::Forced;
    forced.spec.TipoCore = "EF20";
    forced.spec.Areaequ = "0.335";
    forced.spec.Grade = "3C90";
    ProjectRecord record;
    RefreshRecord(record, forced);
    EXPECT_EQ(record.slot(32), SlotValue::text("EF20"));
    EXPECT_EQ(record.slot(35), SlotValue::text("0.335"));
    EXPECT_EQ(record.slot(36), SlotValue::text("3C90"));

    ProjectInputs suggested = forced;
    suggested.spec.CoreChoice = CoreSource::Suggested;
    suggested.spec.Grade = "3C85";
    suggested.LblSugCore = texts::SelectedCoreCaption;
    RefreshRecord(record, suggested);
    EXPECT_EQ(record.slot(32), SlotValue::text("E20     (Power Range 10-20W)"));
    EXPECT_EQ(record.slot(34), SlotValue::boolean(false));
    EXPECT_EQ(record.slot(35), SlotValue::text("0"));
    EXPECT_EQ(record.slot(36), SlotValue::text("3C90"));
}

TEST(RefreshRecord, StrayValuesInSlots39To50SurviveAnOpenAndASave) {
    std::string bytes;
    for (int line = 1; line <= 38; ++line)
        bytes += "\"x\"\r\n";
    bytes += "7\r\n\"stray\"\r\n\"gain\"\r\n#TRUE#\r\n";
    for (int line = 43; line <= 50; ++line)
        bytes += line % 2 ? "\"note " + std::to_string(line) + "\"\r\n" : "1.25\r\n";
    ProjectRecord record;
    ASSERT_EQ(DecodeProjectFile(bytes, record), 50);

    RefreshRecord(record, PrimaryDesign());
    const auto lines = LinesOf(record);
    EXPECT_EQ(lines[38], "7");
    EXPECT_EQ(lines[39], "\"stray\"");
    for (int line = 43; line <= 50; ++line)
        EXPECT_EQ(lines[static_cast<std::size_t>(line - 1)],
                  line % 2 ? "\"note " + std::to_string(line) + "\"" : "1.25");
}

TEST(RefreshRecord, EveryInputTextHasALineOfItsOwn) {
    // Each box holds its own name, so that a line shows whose text it got.
    ProjectInputs in = SecondaryDesign();
    in.spec.CoreChoice = CoreSource::Forced;
    for (const FieldDefinition& field : FieldDefinitions()) {
        EXPECT_EQ(&FieldDefinitionFor(field.name), &field) << field.name << " stands twice";
        EXPECT_EQ(&FieldDefinitionFor(field.text), &field) << field.name << " shares its text";
        in.spec.*field.text = field.name;
    }
    ProjectRecord record;
    RefreshRecord(record, in);
    const std::vector<std::string> lines = LinesOf(record);
    const std::pair<int, const char*> expected[] = {
        {10, "TxtVoltMin"}, {11, "TxtVoltMax"},  {12, "TxtSwfrequ"},  {13, "TxtOutVol"},
        {14, "TxtOutPw"},   {15, "TxtEffi"},     {16, "TxtInripple"}, {17, "TxtVor"},
        {18, "TxtN2"},      {19, "TxtFcripple"}, {20, "TxtScripple"}, {21, "TxtCoRo"},
        {22, "TxtL1"},      {23, "TxtL2"},       {24, "TxtLlk"},      {25, "TxtNPNS"},
        {27, "TxtNa"},      {32, "TxtTipoCore"}, {33, "TxtFlu"},      {35, "TxtAreaequ"},
        {36, "TxtGrade"},   {37, "TxtOutPwm"},   {38, "TxtStartt"},   {41, "TxtCompeiGain"},
    };
    for (const auto& [line, box] : expected)
        EXPECT_EQ(lines[static_cast<std::size_t>(line - 1)], '"' + std::string(box) + '"') << line;
    // The Vdson box has no line: its name is on none.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "\"TxtVdson\""), 0);
}

TEST(RestoreInputs, GivesBackWhatWasSaved) {
    for (const ProjectInputs& saved : {PrimaryDesign(), SecondaryDesign()}) {
        ProjectRecord record;
        RefreshRecord(record, saved);
        const RestoreOutcome restored =
            RestoreInputs(SavedAndReopened(record), ProjectInputs{}, Point);
        ProjectInputs expected = saved;
        expected.spec = SpecFromInputs(saved); // the restore derives the engine's choices
        expected.LblSugCore = ProjectInputs{}.LblSugCore; // never restored on open
        EXPECT_EQ(restored.inputs, expected);
        EXPECT_TRUE(restored.plan.unconvertedSlots.empty());
    }
}

TEST(RestoreInputs, RebuildsTheDeviceListOfTheStoredRegulationAndSelectsThePosition) {
    struct Case {
        const char* name;
        ProjectInputs saved;
        Regulation regulation;
        std::size_t listSize;
        DeviceSelection selection;
        const char* deviceText;
    };
    ProjectInputs none = PrimaryDesign();
    none.spec.DeviceIndex = -1;
    const Case cases[] = {
        {"primary", PrimaryDesign(), Regulation::Primary, 4, DeviceSelection::Entry,
         "Norix100 - Prim. Reg. - RCD snubber"},
        {"secondary", SecondaryDesign(), Regulation::Secondary, 8, DeviceSelection::Entry,
         "Norix100 - Sec. Reg. - Zener - POT1"},
        {"no device chosen", none, Regulation::Primary, 4, DeviceSelection::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectRecord record;
        RefreshRecord(record, c.saved);
        const RestoreOutcome restored =
            RestoreInputs(SavedAndReopened(record), SecondaryDesign(), Point);
        EXPECT_EQ(restored.plan.regulation, c.regulation);
        EXPECT_EQ(restored.plan.deviceList.size(), c.listSize);
        EXPECT_EQ(restored.plan.deviceSelection, c.selection);
        EXPECT_EQ(restored.plan.deviceText, c.deviceText);
        EXPECT_EQ(restored.inputs.spec.DeviceIndex, c.saved.spec.DeviceIndex);
        EXPECT_EQ(SpecFromInputs(restored.inputs).DeviceText, c.deviceText);
    }
    ProjectRecord record;
    RefreshRecord(record, none);
    EXPECT_EQ(LinesOf(record)[30], "-1");
}

TEST(RestoreInputs, ASlotThatCannotBeConvertedLeavesItsPartUnchanged) {
    struct Case {
        const char* name;
        int slot;
        SlotValue value;
        void (*check)(const RestoreOutcome&);
        bool unconverted;
    };
    const Case cases[] = {
        {"a word where a Boolean is needed", 26, SlotValue::text("yes"),
         [](const RestoreOutcome& r) { EXPECT_FALSE(r.inputs.spec.TransformerDesign); }, true},
        {"a numeric text counts true unless zero", 26, SlotValue::text("2"),
         [](const RestoreOutcome& r) { EXPECT_TRUE(r.inputs.spec.TransformerDesign); }, false},
        {"an empty Boolean slot is false", 28, SlotValue{},
         [](const RestoreOutcome& r) {
             EXPECT_EQ(r.inputs.spec.LineFrequency, LineFrequency::Hz60);
         },
         false},
        {"a word in slot 31", 31, SlotValue::text("first"),
         [](const RestoreOutcome& r) {
             EXPECT_EQ(r.plan.deviceSelection, DeviceSelection::Unchanged);
             EXPECT_EQ(r.inputs.spec.DeviceIndex, -1);
         },
         true},
        {"a position past the list", 31, SlotValue::integer(4),
         [](const RestoreOutcome& r) {
             EXPECT_EQ(r.plan.deviceSelection, DeviceSelection::Unchanged);
         },
         true},
        {"an empty slot 31 selects the first entry", 31, SlotValue{},
         [](const RestoreOutcome& r) {
             EXPECT_EQ(r.plan.deviceSelection, DeviceSelection::Entry);
             EXPECT_EQ(r.inputs.spec.DeviceIndex, 0);
         },
         false},
        {"an empty slot 35 selects the forced core", 35, SlotValue{},
         [](const RestoreOutcome& r) {
             EXPECT_EQ(r.plan.coreChoice, CoreSource::Forced);
             EXPECT_EQ(r.inputs.spec.CoreChoice, CoreSource::Forced);
             EXPECT_EQ(r.inputs.spec.TipoCore, "E20     (Power Range 10-20W)");
             EXPECT_EQ(r.inputs.spec.Areaequ, "");
         },
         false},
        {"an unquoted 0 in slot 35 is the suggested core", 35, SlotValue::integer(0),
         [](const RestoreOutcome& r) {
             EXPECT_EQ(r.inputs.spec.CoreChoice, CoreSource::Suggested);
         },
         false},
        {"an integer goes into a text field as its digits", 10, SlotValue::integer(0),
         [](const RestoreOutcome& r) { EXPECT_EQ(r.inputs.spec.VoltMin, "0"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectRecord record;
        RefreshRecord(record, PrimaryDesign());
        record.set(c.slot, c.value);
        ProjectInputs current = PrimaryDesign();
        current.spec.TransformerDesign = false;
        current.spec.LineFrequency = LineFrequency::Hz50;
        const RestoreOutcome restored = RestoreInputs(record, current, Point);
        c.check(restored);
        const auto& skipped = restored.plan.unconvertedSlots;
        EXPECT_EQ(std::find(skipped.begin(), skipped.end(), c.slot) != skipped.end(),
                  c.unconverted);
    }
}

TEST(RestoreInputs, TheRegulationOptionsActAsOneGroup) {
    // Slots 29 (Optregpr) and 30 (Optregsn); the regulation is primary
    // exactly while Optregpr stays on, and an unreadable slot leaves it.
    struct Case {
        SlotValue primary, secondary;
        Regulation regulation;
    };
    const Case cases[] = {
        {SlotValue::boolean(true), SlotValue::boolean(true), Regulation::Secondary},
        {SlotValue::boolean(false), SlotValue::boolean(false), Regulation::Secondary},
        {SlotValue::text("?"), SlotValue::boolean(false), Regulation::Primary},
    };
    for (const Case& c : cases) {
        ProjectRecord record;
        RefreshRecord(record, PrimaryDesign());
        record.set(29, c.primary);
        record.set(30, c.secondary);
        const RestoreOutcome restored = RestoreInputs(record, PrimaryDesign(), Point);
        EXPECT_EQ(restored.inputs.spec.RegulationType, c.regulation);
        EXPECT_EQ(restored.plan.regulation, c.regulation);
    }
}

TEST(RestoreInputs, ACommaAndADoubleQuoteSurviveASaveAsTheFileCanKeepThem) {
    ProjectInputs saved = PrimaryDesign();
    saved.identity.Descri = "12 V, 20 W";
    saved.identity.Rem = "the \"compact\" one, 19\" rack";
    saved.identity.Da1 = "May";
    ProjectRecord record;
    RefreshRecord(record, saved);
    const RestoreOutcome restored = RestoreInputs(SavedAndReopened(record), ProjectInputs{}, Point);
    EXPECT_EQ(restored.inputs.identity.Descri, "12 V, 20 W");
    EXPECT_EQ(restored.inputs.identity.Rem, "the ''compact'' one, 19'' rack");
    EXPECT_EQ(restored.inputs.identity.Da1, "May") << "later slots stay in place";
    EXPECT_EQ(restored.inputs.spec.VoltMin, saved.spec.VoltMin);
}

TEST(RestoreInputs, AShortFileRestoresTheRestFromTheRecordAsItStood) {
    ProjectRecord record;
    RefreshRecord(record, SecondaryDesign());
    ASSERT_TRUE(ReadFileIntoRecord(Fixture("short.sro"), record).ok());
    const RestoreOutcome restored = RestoreInputs(record, ProjectInputs{}, Point);
    EXPECT_EQ(restored.inputs.identity.Code, "PS-20");
    EXPECT_EQ(restored.inputs.spec.CoRo, "65");
    EXPECT_EQ(restored.inputs.spec.CompeiGain, "0.5") << "slot 41 kept from the project before";
    EXPECT_EQ(restored.plan.regulation, Regulation::Secondary);
    EXPECT_EQ(restored.inputs.spec.DeviceIndex, 5);
}

TEST(SlotConversions, TextBooleanAndPositionOfEachKind) {
    const NumberLocale comma = NumberLocale::comma();
    EXPECT_EQ(SlotToText(SlotValue{}, Point), "");
    EXPECT_EQ(SlotToText(SlotValue::integer(0), Point), "0");
    EXPECT_EQ(SlotToText(SlotValue::boolean(true), Point), "True");
    EXPECT_EQ(SlotToText(SlotValue::number(0.8, "0.80"), comma), "0,8")
        << "a read number goes into a field in the user's locale";

    EXPECT_EQ(SlotToBoolean(SlotValue::text("0,0"), comma), false);
    EXPECT_EQ(SlotToBoolean(SlotValue::text(" 1 "), Point), true);
    EXPECT_EQ(SlotToBoolean(SlotValue::text("True"), Point), std::nullopt);
    EXPECT_EQ(SlotToBoolean(SlotValue::number(0.5, "0.5"), Point), true);

    EXPECT_EQ(SlotToPosition(SlotValue::text("2"), Point), 2);
    EXPECT_EQ(SlotToPosition(SlotValue::number(2.5, "2.5"), Point), 2) << "halves go to even";
    EXPECT_EQ(SlotToPosition(SlotValue::number(70000, "70000"), Point), std::nullopt);
    EXPECT_EQ(SlotToPosition(SlotValue::boolean(true), Point), std::nullopt);
}

TEST(CoreForContinue, TakesTheCoreTextAndTheLabelFromSlots32And34) {
    ProjectRecord record;
    ProjectInputs inputs = PrimaryDesign();
    RefreshRecord(record, inputs);
    EXPECT_EQ(CoreForContinue(record, Point).coreText, "E20     (Power Range 10-20W)");
    EXPECT_EQ(CoreForContinue(record, Point).labelCaption, "Suggested Core");
    inputs.LblSugCore = texts::SelectedCoreCaption;
    RefreshRecord(record, inputs);
    EXPECT_EQ(CoreForContinue(record, Point).labelCaption, "Selected Core from the list");
    record.set(34, SlotValue::text("odd"));
    EXPECT_EQ(CoreForContinue(record, Point).labelCaption, std::nullopt);
}

TEST(Fixtures, ReadWriteBackAndHoldAcceptedDesigns) {
    struct Case {
        const char* file;
        int circuitVariant;
        bool transformerDesign;
        CoreSource core;
        int lineFrequency;
    };
    for (const Case c : {Case{"primary-suggested.sro", 0, true, CoreSource::Suggested, 50},
                         {"secondary-given.sro", 4, false, CoreSource::Suggested, 50},
                         {"forced-core.sro", 3, true, CoreSource::Forced, 60},
                         {"identity-texts.sro", 0, true, CoreSource::Suggested, 50}}) {
        SCOPED_TRACE(c.file);
        ProjectRecord record;
        const FileOutcome outcome = ReadFileIntoRecord(Fixture(c.file), record);
        ASSERT_TRUE(outcome.ok()) << outcome.error;
        EXPECT_EQ(outcome.itemsRead, 50);
        if (std::string(c.file) != "identity-texts.sro") {
            EXPECT_EQ(EncodeProjectFile(record), ReadBytes(Fixture(c.file)));
        }

        DesignSpec spec = SpecFromInputs(RestoreInputs(record, ProjectInputs{}, Point).inputs);
        DesignEngine engine(Point);
        const ValidationOutcome check = engine.ValidateSpecification(spec, {});
        EXPECT_TRUE(check.accepted) << check.message << " (" << check.focusField << ")";
        EXPECT_EQ(spec.CircuitVariant, c.circuitVariant);
        EXPECT_EQ(spec.TransformerDesign, c.transformerDesign);
        EXPECT_EQ(spec.CoreChoice, c.core);
        EXPECT_EQ(Hertz(spec.LineFrequency), c.lineFrequency);
    }
}

TEST(Fixtures, IdentityTextsKeepCommasAndNonAsciiAndAreCutAtADoubleQuote) {
    ProjectRecord record;
    ASSERT_TRUE(ReadFileIntoRecord(Fixture("identity-texts.sro"), record).ok());
    const ProjectIdentity identity = RestoreInputs(record, ProjectInputs{}, Point).inputs.identity;
    EXPECT_EQ(identity.Code, "ID-7, rev. B");
    EXPECT_EQ(identity.Descri, "Charger 12 V ");
    EXPECT_EQ(identity.Rem, "Ambient 0-50 \xC2\xB0"
                            "C, no fan");
    EXPECT_EQ(identity.Da1, "19.01.2026, approved");
    EXPECT_EQ(identity.Da2, "Caf\xC3\xA9 review");
}

TEST(SlotCaption, NamesTheControlAsTheUserSeesIt) {
    const std::pair<int, const char*> cases[] = {
        {ProjectSlot::Descri, "Project Description"},
        {ProjectSlot::Da3, "Project Revision Date 3"},
        {36, "Suggested Ferrite Grade"},
        {21, "Ro*Co (ohm*uF)"}, // its label " Ro*Co (ohm*uF) :"
        {45, "line 45 of the file"},
    };
    for (const auto& [slot, caption] : cases)
        EXPECT_EQ(SlotCaption(slot), caption) << slot;
}
