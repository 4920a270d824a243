#pragma once
// The "compensation" object of the CLI's JSON documents: the components in
// their stored units, the texts of the stability page's result boxes, and
// both sweeps with their cut frequency and phase margin.

#include "cli.h"
#include "compensation.h"

namespace norix::cli {

// Writes one JSON object (the caller writes its key, if any). A pass without
// a crossover writes null for cut_frequency and phase_margin; "problems"
// lists what could not be computed and is empty after a complete run.
void WriteCompensationJson(JsonWriter& json, const CompensationOutcome& outcome,
                           const CompensationResult& result);

} // namespace norix::cli
