#pragma once
// The "compensation" object of the CLI's JSON documents: the components in
// their stored units, the texts of the stability page's result boxes, and
// both sweeps with their cut frequency and phase margin.

#include "cli.h"
#include "compensation.h"
#include "designsession.h"

namespace norix::cli {

// Writes the key "compensation" and its object into an object the caller has
// opened. A pass without a crossover writes null for cut_frequency and
// phase_margin; "problems" lists what could not be computed and is empty
// after a complete computation.
void WriteCompensationJson(JsonWriter& json, const CompensationOutcome& outcome,
                           const CompensationResult& result);

struct DesignCompensation {
    StabilityInputs inputs;
    CompensationOutcome outcome;
    CompensationResult result; // the engine's record after the computation
};

// The stability page's computation for a finished design run: the hand-over
// from the session, then the computation with the given New values.
DesignCompensation ComputeDesignCompensation(DesignSession& session,
                                             const NewEntries& entries = {});

} // namespace norix::cli
