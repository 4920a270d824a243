#pragma once
// The magnetics part of the catalogue: the geometry of the twelve cores of
// the core list with their coil formers, and the round enamelled and
// triple-insulated wires a winding is made of. The ferrite grades' loss
// coefficients sit with the grades in catalogue.h.
//
// Lengths are in mm, areas in mm2, volumes in mm3 unless a name says otherwise.

#include "catalogue.h"

#include <array>
#include <optional>
#include <string_view>

namespace norix {

enum class CoreShape {
    E,   // E pair, rectangular centre leg, wound on the centre leg
    Etd, // ETD pair, round centre leg
    Rm,  // RM pair, round centre pole, the window closed on two sides
    U,   // U pair, rectangular legs, the winding on one leg
};

struct CoreGeometry {
    std::string_view name; // "E20/10/5"
    CoreShape shape;
    // Effective parameters of the ungapped pair (IEC 60205 on the standard
    // outline): path length, area, volume.
    double le, ae, ve;
    // The wound leg: width and depth (a round leg: its diameter twice).
    double legWidth, legDepth;
    // The window beside the wound leg: its width (from the leg outwards) and
    // its height along the leg, for the pair.
    double windowWidth, windowHeight;
    // The assembled pair's outline: width, height (along the wound leg), depth.
    double outlineWidth, outlineHeight, outlineDepth;

    bool roundLeg() const { return shape == CoreShape::Etd || shape == CoreShape::Rm; }
    // One window (E, ETD and RM have one on each side of the leg; a U pair's
    // window is shared by both legs).
    double windowArea() const { return windowWidth * windowHeight; }
    // The coil former's winding space: the window height less its two flanges,
    // the window width less the former's wall and a fitting clearance.
    double bobbinWidth() const;
    double bobbinHeight() const;
    double bobbinArea() const { return bobbinWidth() * bobbinHeight(); }
    // Length of one turn at `height` mm above the former's wall (a turn's
    // centre line): the wall's outline grown by that height.
    double turnLength(double height) const;
    // Mean turn length of a former filled to half its height.
    double meanTurnLength() const { return turnLength(bobbinHeight() / 2); }
    // Outer surface of the wound transformer (cm2): the outline box, with the
    // winding where it stands out of an open core.
    double surfaceArea() const;
};

// Coil formers for these cores: a 0.6 mm wall on the leg, 0.8 mm flanges,
// 0.3 mm between the outer turns and the core (the usual moulded formers).
inline constexpr double BobbinWall = 0.6;
inline constexpr double BobbinFlange = 0.8;
inline constexpr double BobbinClearance = 0.3;

// The geometry of the core at a core-list position; a position past the list
// (a text that is not an entry) is the U25, as the effective-area table.
const CoreGeometry& CoreGeometryAt(int coreIndex);

// The list core whose name the typed core type starts with ("ETD34",
// "etd 34", "E30/15/7"), or nullopt for a core the catalogue does not hold.
std::optional<int> CoreIndexForTypedName(std::string_view typedName);

// Round enamelled copper wire: IEC 60317-0-1 nominal conductor diameters
// (the R20 series) with the largest overall diameter of grade 2 enamel.
struct EnamelledWire {
    double copper;  // mm, nominal conductor diameter
    double overall; // mm, grade 2 maximum
};
inline constexpr std::array<EnamelledWire, 27> EnamelledWires = {{
    {0.100, 0.125}, {0.112, 0.139}, {0.125, 0.154}, {0.140, 0.171}, {0.160, 0.194}, {0.180, 0.217},
    {0.200, 0.239}, {0.224, 0.266}, {0.250, 0.297}, {0.280, 0.329}, {0.315, 0.367}, {0.355, 0.411},
    {0.400, 0.459}, {0.450, 0.513}, {0.500, 0.566}, {0.560, 0.630}, {0.630, 0.704}, {0.710, 0.789},
    {0.800, 0.884}, {0.900, 0.989}, {1.000, 1.093}, {1.120, 1.217}, {1.250, 1.349}, {1.400, 1.502},
    {1.600, 1.706}, {1.800, 1.909}, {2.000, 2.112},
}};

// Triple-insulated wire (three extruded layers, each able to stand the
// electric strength test of reinforced insulation on its own two; IEC
// 62368-1 Annex J): about 0.1 mm of insulation on each side of the copper.
inline constexpr double TripleInsulationBuild = 0.2; // mm added to the diameter

// Polyester winding tape, 25 um per layer; reinforced insulation through thin
// sheet takes three layers, any two of which pass the electric strength test.
inline constexpr double TapeLayer = 0.025; // mm
inline constexpr int ReinforcedTapeLayers = 3;

// Copper: 1.724e-8 ohm m at 20 degC (the IEC 60028 annealed-copper standard)
// with 0.00393 per kelvin.
double CopperResistivity(double temperature); // ohm m
// Skin depth of copper at a frequency and temperature (mm).
double SkinDepth(double frequency, double temperature);

} // namespace norix
