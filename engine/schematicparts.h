#pragma once
// Which parts a circuit variant is built from, by the reference that the
// schematic drawing shows beside each part and the component list prints in
// front of its value. The drawings, the component list and their tests all
// read this one table, so a part can never be drawn without being listed or
// listed without being drawn. The rows and values of the component list
// belong to the report; this header only says which references exist.

#include "catalogue.h"

#include <string>
#include <string_view>
#include <vector>

namespace norix {

// References in the order the component list prints them, for a variant
// 0..11 (empty outside that range):
// - every variant: F1 R1 C1 L1 BR1 C2 D1 D2 C7 L2 C8 C9 R4 D3 C3 R2 C4 C5 C6 R3;
// - Zener clamp D4, RCD snubber C10 and Rx;
// - secondary regulation with POT1 (8..11): ISO1 POT1 Dx;
// - plain secondary regulation (4..7): ISO1 R6 R7 R5 Cx IC2 R8;
// - TR1 last when `withTransformer`: the printed list carries the transformer
//   only when the program designed it, while the drawing always shows it.
inline std::vector<std::string_view> ComponentListReferences(int circuitVariant,
                                                             bool withTransformer) {
    if (circuitVariant < 0 || circuitVariant > 11)
        return {};
    std::vector<std::string_view> refs = {"F1", "R1", "C1", "L1", "BR1", "C2", "D1",
                                          "D2", "C7", "L2", "C8", "C9",  "R4", "D3",
                                          "C3", "R2", "C4", "C5", "C6",  "R3"};
    // Within each group of four the odd variants are the Zener clamps.
    const bool zener = circuitVariant % 2 == 1;
    if (zener)
        refs.push_back("D4");
    else
        refs.insert(refs.end(), {"C10", "Rx"});
    if (circuitVariant >= 8)
        refs.insert(refs.end(), {"ISO1", "POT1", "Dx"});
    else if (circuitVariant >= 4)
        refs.insert(refs.end(), {"ISO1", "R6", "R7", "R5", "Cx", "IC2", "R8"});
    if (withTransformer)
        refs.push_back("TR1");
    return refs;
}

// The references the drawing of a variant carries: the whole list, TR1 included.
inline std::vector<std::string_view> SchematicReferences(int circuitVariant) {
    return ComponentListReferences(circuitVariant, true);
}

// The drawing of a variant, the part of its path after the program folder
// ("\schem\n100rpri.svg"), for the preview, the viewer and the report
// alike; empty outside 0..11.
inline std::string SchematicDrawingFile(int circuitVariant) {
    const std::string base = SchematicBaseName(circuitVariant);
    return base.empty() ? std::string() : "\\schem\\" + base + ".svg";
}

} // namespace norix
