/*
 * Picks captions, object names and row visibility for the stability page. The row test and the
 * field captions both start from TopologyOf, so they agree on a variant; the frame caption depends
 * on the regulation alone. Nothing is stored, so call order does not matter.
 */
#include "stabilitypage.h"

#include "loopmodel.h"

namespace norix {

std::string_view StabilityFrameCaption(Regulation regulation) {
    return regulation == Regulation::Secondary ? "Stability Computation - Secondary Regulation"
                                               : "Stability Computation - Primary Regulation";
}

// Names must match exactly, case included, and a name not tested below counts as shown. Variant 9,
// for example, shows the gain and Rs but hides R6.
bool CompensationRowShown(std::string_view box, int variant) {
    const auto topology = TopologyOf(variant);
    if (box == "TxtCompeR6" || box == "TxtCompeR7" || box == "TxtCompeCx")
        return topology == LoopTopology::Secondary;
    if (box == "TxtCompeGain")
        return topology == LoopTopology::Secondary || topology == LoopTopology::SecondaryPot1;
    if (box == "TxtCompeRs")
        return topology == LoopTopology::SecondaryPot1;
    return true;
}

std::string_view NewFieldCaption(NewField field, int variant) {
    const bool secondary = TopologyOf(variant) == LoopTopology::Secondary;
    switch (field) {
    case NewField::Nc5:
        return "New C5 (nF):";
    case NewField::Nc6:
        return secondary ? "New Cx (nF):" : "New C6 (nF):";
    case NewField::Nr3:
        break;
    }
    return secondary ? "New R6 (ohm):" : "New R3 (kohm):";
}

std::string_view NewFieldName(NewField field) {
    switch (field) {
    case NewField::Nc5:
        return "TxtCompeNc5";
    case NewField::Nc6:
        return "TxtCompeNc6";
    case NewField::Nr3:
        break;
    }
    return "TxtCompeNr3";
}

} // namespace norix
