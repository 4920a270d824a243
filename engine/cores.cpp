// The cores of the core list and the winding wires.
//
// Core data: the effective parameters le, Ae and Ve are the published values
// of the standard cores (IEC 60205 calculation on the IEC 63093 outlines:
// E20/10/5, U15/11/6, RM6R, U20/16/7, ETD29/16/10, RM10, RM12/I,
// ETD34/17/11, E30/15/7, RM14/I, U25/20/13); Ae is the method's own area of
// each list entry, so the two tables describe the same core. Leg, window and
// outline are the main dimensions of those outlines. The coil former's
// winding space is derived from the window (BobbinWall, BobbinFlange,
// BobbinClearance in cores.h) rather than taken from one maker's former.

#include "cores.h"

#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace norix {

namespace {

constexpr double Pi = std::numbers::pi;

// By list position; ETD29 stands twice (two power ranges).
const std::array<CoreGeometry, CoreListSize> Cores = {{
    // name          shape           le    ae     ve     leg w, d     window w, h   outline w, h, d
    {"E20/10/5", CoreShape::E, 42.8, 31.2, 1340, 5.9, 5.3, 4.05, 12.6, 20.0, 20.0, 5.3},
    {"U15/11/6", CoreShape::U, 51.0, 30.0, 1530, 5.0, 6.0, 5.0, 12.0, 15.0, 22.0, 6.0},
    {"RM6R", CoreShape::Rm, 29.2, 32.0, 934, 6.4, 6.4, 3.0, 8.2, 14.7, 12.4, 14.7},
    {"U20/16/7", CoreShape::U, 68.0, 56.0, 3800, 8.0, 7.0, 4.0, 16.0, 20.0, 32.0, 7.0},
    {"ETD29/16/10", CoreShape::Etd, 72.0, 76.0, 5470, 9.8, 9.8, 6.1, 22.0, 30.6, 32.6, 9.8},
    {"RM10", CoreShape::Rm, 44.6, 83.2, 3710, 10.9, 10.9, 5.15, 12.7, 24.7, 18.6, 24.7},
    {"RM12/I", CoreShape::Rm, 56.9, 146.0, 8340, 12.9, 12.9, 6.05, 16.8, 29.8, 24.6, 29.8},
    {"ETD29/16/10", CoreShape::Etd, 72.0, 76.0, 5470, 9.8, 9.8, 6.1, 22.0, 30.6, 32.6, 9.8},
    {"ETD34/17/11", CoreShape::Etd, 78.6, 97.1, 7640, 10.8, 10.8, 7.5, 23.6, 34.2, 34.6, 11.1},
    {"E30/15/7", CoreShape::E, 67.0, 60.0, 4000, 7.2, 7.3, 6.15, 19.4, 30.0, 30.0, 7.3},
    {"RM14/I", CoreShape::Rm, 70.0, 198.0, 13900, 15.0, 15.0, 7.25, 20.8, 34.8, 28.6, 34.8},
    {"U25/20/13", CoreShape::U, 88.0, 100.0, 8800, 7.7, 13.0, 9.6, 24.6, 25.0, 40.0, 13.0},
}};

std::string normalised(std::string_view text) {
    std::string out;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

double CoreGeometry::bobbinWidth() const {
    return windowHeight - 2 * BobbinFlange;
}

double CoreGeometry::bobbinHeight() const {
    return windowWidth - BobbinWall - BobbinClearance;
}

double CoreGeometry::turnLength(double height) const {
    if (roundLeg())
        return Pi * (legWidth + 2 * BobbinWall + 2 * height);
    return 2 * (legWidth + 2 * BobbinWall) + 2 * (legDepth + 2 * BobbinWall) + 2 * Pi * height;
}

double CoreGeometry::surfaceArea() const {
    // An open core (E, ETD, U) leaves the winding standing out in front of and
    // behind the leg; an RM core closes over most of it.
    double depth = outlineDepth;
    if (shape != CoreShape::Rm)
        depth = std::max(depth, legDepth + 2 * (BobbinWall + bobbinHeight() + BobbinClearance));
    const double mm2 =
        2 * (outlineWidth * outlineHeight + outlineWidth * depth + outlineHeight * depth);
    return mm2 / 100;
}

const CoreGeometry& CoreGeometryAt(int coreIndex) {
    if (coreIndex < 0 || coreIndex >= CoreListSize)
        return Cores.back();
    return Cores[static_cast<std::size_t>(coreIndex)];
}

std::optional<int> CoreIndexForTypedName(std::string_view typedName) {
    const std::string typed = normalised(typedName);
    if (typed.empty())
        return std::nullopt;
    // The longest catalogue name the text begins with, or whose family and
    // size ("ETD34", "RM6") the text is; the list's first entry of a name.
    std::optional<int> best;
    std::size_t bestLength = 0;
    for (int i = 0; i < CoreListSize; ++i) {
        const std::string full = normalised(Cores[static_cast<std::size_t>(i)].name);
        const std::string family = full.substr(0, full.find('/'));
        const bool match = typed.rfind(full, 0) == 0 || typed == family ||
                           (typed.rfind(family, 0) == 0 && typed.size() > family.size() &&
                            typed[family.size()] == '/');
        if (match && family.size() > bestLength) {
            best = i;
            bestLength = family.size();
        }
    }
    return best;
}

double CopperResistivity(double temperature) {
    return 1.724e-8 * (1 + 0.00393 * (temperature - 20));
}

double SkinDepth(double frequency, double temperature) {
    constexpr double Mu0 = 4e-7 * Pi;
    return 1000 * std::sqrt(CopperResistivity(temperature) / (Pi * frequency * Mu0));
}

} // namespace norix
