#pragma once
// The snapshot the stability computation works from, taken from the design
// when the compensation page opens. The computation never reads the design
// records themselves, so a page left open keeps computing on what it was
// opened with.

#include "designrecords.h"
#include "numbers.h"

#include <optional>
#include <string>

namespace norix {

struct StabilityInputs {
    Regulation RegulationType = Regulation::Primary;
    int CircuitVariant = -1; // 0..11; -1 when no device entry is chosen
    norix::Device Device = norix::Device::Norix100;
    double Lp = 0; // uH, the primary inductance the design used

    // Texts, read with the number locale when the computation uses them.
    std::string C7, C8;  // uF, as the result boxes show them
    std::string OutVol;  // V
    std::string OutPw;   // W, nominal output power
    std::string OutPwm;  // W, minimum output power
    std::string Swfrequ; // Hz
    std::string Effi;    // fraction
    std::string CoRo;    // ohm * uF (= us) of the output capacitor family

    // Numbers read at hand-over; none where the design has no readable value
    // or where the topology does not take it.
    std::optional<double> Ipeak;      // A, secondary regulation only
    std::optional<double> CompeiGain; // optocoupler gain, secondary regulation only
    std::optional<double> Startt;     // ms, soft start, variants 4..7 only
    std::optional<double> TurnsRatio; // secondary turns / auxiliary turns
};

// The hand-over of the "Compensation" button. The turns come from the
// designed transformer's result boxes (Ns and Aux as shown) when the program
// designed it, and from the engineer's TxtN2 / TxtNa when the transformer is
// given: with a given transformer no transformer results exist, in either
// regulation. TurnsRatio is none when either count is unreadable or the
// auxiliary count is 0.
StabilityInputs BuildStabilityInputs(const DesignSpec& spec, const DesignResult& result,
                                     const EngineState& state, const NumberLocale& locale);

} // namespace norix
