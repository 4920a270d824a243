#pragma once
// The objects of the JSON document of "norix-cli compute", one writer each,
// so that a command can put together the document it needs. Each writes the
// key and its value into an object the caller has opened.

#include "cli.h"
#include "designengine.h"

namespace norix::cli {

// "results": every result box by its value name, then C2Standard, C2Label, War.
void WriteResultsJson(JsonWriter& json, const DesignResult& result);

// "working": the engine's working values that the other pages read.
void WriteWorkingJson(JsonWriter& json, const EngineState& state);

// "limits": the limit messages in the order the run shows them.
void WriteLimitsJson(JsonWriter& json, const ResultView& view);

// "curves" (Graph1Duty ... Graph6Poff) and "waveforms" (Graph7Idt, Graph8Vd).
void WriteCurvesJson(JsonWriter& json, const DesignResult& result);
void WriteWaveformsJson(JsonWriter& json, const DesignResult& result);

} // namespace norix::cli
