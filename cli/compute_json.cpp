#include "compute_json.h"

#include <utility>

namespace norix::cli {

namespace {

using ResultText = std::pair<const char*, std::string DesignResult::*>;

// In the order of the result records: bus and capacitor, operating point,
// clamp, filter and oscillator, transformer.
constexpr ResultText ResultTexts[] = {
    {"Vmin", &DesignResult::Vmin},
    {"Vmax", &DesignResult::Vmax},
    {"C2", &DesignResult::C2},
    {"Crip", &DesignResult::Crip},
    {"Dmax", &DesignResult::Dmax},
    {"Ipeak", &DesignResult::Ipeak},
    {"Iprms", &DesignResult::Iprms},
    {"Ipeaks", &DesignResult::Ipeaks},
    {"Isrms", &DesignResult::Isrms},
    {"Opmode", &DesignResult::Opmode},
    {"Vor", &DesignResult::Vor},
    {"Vz", &DesignResult::Vz},
    {"Vdrain", &DesignResult::Vdrain},
    {"Ccsn", &DesignResult::Ccsn},
    {"Cssn", &DesignResult::Cssn},
    {"Rcsn", &DesignResult::Rcsn},
    {"Rssn", &DesignResult::Rssn},
    {"Prx", &DesignResult::Prx},
    {"C7", &DesignResult::C7},
    {"C8", &DesignResult::C8},
    {"L2", &DesignResult::L2},
    {"R2", &DesignResult::R2},
    {"C4", &DesignResult::C4},
    {"Lp", &DesignResult::Lp},
    {"Ll", &DesignResult::Ll},
    {"Np", &DesignResult::Np},
    {"Ns", &DesignResult::Ns},
    {"Ratio", &DesignResult::Ratio},
    {"Coret", &DesignResult::Coret},
    {"Ae", &DesignResult::Ae},
    {"Gra", &DesignResult::Gra},
    {"Flu", &DesignResult::Flu},
    {"Gap", &DesignResult::Gap},
    {"Aux", &DesignResult::Aux},
    {"C2Standard", &DesignResult::C2Standard},
    {"C2Label", &DesignResult::C2Label},
    {"War", &DesignResult::War},
};

void writeChart(JsonWriter& json, const char* name, const ChartData& chart) {
    json.key(name);
    json.beginObject();
    json.key("title");
    json.value(chart.title);
    json.key("left");
    json.value(chart.leftTitle);
    json.key("bottom");
    json.value(chart.bottomTitle);
    json.key("setting");
    json.value(chart.setting);
    json.key("points");
    json.beginArray();
    for (const ChartPoint& point : chart.points)
        json.numbers({point.x, point.y});
    json.endArray();
    json.endObject();
}

} // namespace

void WriteResultsJson(JsonWriter& json, const DesignResult& result) {
    json.key("results");
    json.beginObject();
    for (const auto& [name, text] : ResultTexts) {
        json.key(name);
        json.value(result.*text);
    }
    json.endObject();
}

void WriteWorkingJson(JsonWriter& json, const EngineState& state) {
    const std::pair<const char*, double> values[] = {
        {"Vmin", state.Vmin},
        {"VmaxDc", state.VmaxDc},
        {"Lp", state.Lp},
        {"NpNs", state.NpNs},
        {"Vreflected", state.Vreflected},
        {"Tsw", state.Tsw},
        {"IpeakDcm", state.IpeakDcm},
        {"Tquarter", state.Tquarter},
        {"Vz", state.Vz},
        {"Vclamp", state.Vclamp},
        {"Vdrain", state.Vdrain},
        {"C2Effective", state.C2Effective},
        {"C2Min", state.C2Min},
        {"C2Shown", state.C2Shown},
        {"C7", state.C7},
        {"C8", state.C8},
        {"C7Part1", state.C7Part1},
        {"C7Part2", state.C7Part2},
        {"C8Part1", state.C8Part1},
        {"C8Part2", state.C8Part2},
        {"VmainsStart", state.VmainsStart},
        {"DeviceCode", DeviceCode(state.Device)},
        {"LineFrequency", Hertz(state.LineFrequency)},
        {"CurveVminSteps", state.CurveVminSteps},
    };
    json.key("working");
    json.beginObject();
    for (const auto& [name, value] : values) {
        json.key(name);
        json.value(value);
    }
    json.endObject();
}

void WriteLimitsJson(JsonWriter& json, const ResultView& view) {
    json.key("limits");
    json.beginArray();
    for (const std::string& message : view.limitMessages)
        json.value(message);
    json.endArray();
}

void WriteCurvesJson(JsonWriter& json, const DesignResult& result) {
    json.key("curves");
    json.beginObject();
    writeChart(json, "Graph1Duty", result.Graph1Duty);
    writeChart(json, "Graph2Treset", result.Graph2Treset);
    writeChart(json, "Graph3Totpon", result.Graph3Totpon);
    writeChart(json, "Graph4Irmsp", result.Graph4Irmsp);
    writeChart(json, "Graph5Irmss", result.Graph5Irmss);
    writeChart(json, "Graph6Poff", result.Graph6Poff);
    json.endObject();
}

void WriteWaveformsJson(JsonWriter& json, const DesignResult& result) {
    json.key("waveforms");
    json.beginObject();
    writeChart(json, "Graph7Idt", result.Graph7Idt);
    writeChart(json, "Graph8Vd", result.Graph8Vd);
    json.endObject();
}

} // namespace norix::cli
