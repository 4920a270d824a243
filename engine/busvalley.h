#pragma once
// The search for the valley of the DC bus: the bulk capacitor discharges from
// the mains peak while the rectified sine rises again from its zero crossing;
// the valley is where the two meet. Three searches share the idea with their
// own time steps (2.5 us for the result page, 10 us for the sweep and the
// waveforms) and their own order of operations, kept as the established
// results were computed, so each keeps its own loop.
//
// The loops run thousands of times per design, so the one statement that can
// fail (a capacitor that would be empty before t makes the radicand negative)
// is checked in place instead of throwing: it is skipped and the capacitor
// voltage keeps its previous value, exactly as the step rule asks.

#include <cmath>

namespace norix {

struct ValleyScan {
    double capacitorVoltage = 0; // V, the last one that could be computed
    int bestIndex = 0;           // step of the closest match, kept when none is within 100 V
};

// The capacitor voltage after discharging for t seconds from the peak, or
// the previous value when the capacitor would already be empty.
inline double dischargedVoltage(double radicand, double previous) {
    return radicand >= 0 && std::isfinite(radicand) ? std::sqrt(radicand) : previous;
}

} // namespace norix
