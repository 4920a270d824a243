#pragma once
// Standard component values of the compensation network: the E12 rounding of
// the primary and plain secondary networks, and the three ladders of the
// POT1 variants, whose steps are not all E12 values.

namespace norix {

// x rounded up to the E12 series over 0.1 .. 820 000: the E12 value v with
// previous E12 value < x <= v. x <= 0.1 and x > 820 000 come back unchanged.
// The decade values are 10^i times the table entry, so 0.82, 8.2, 82 ... are
// the doubles that product gives.
double CompeRoundE12(double x);

enum class Pot1Ladder {
    R3, // ohm: [100, 470], then 560 ... 68 000
    C5, // nF: [0.1, 2.2], then 2.7 ... 56
    C6, // nF: [10, 12], then 15, 22 ... 4700 (no 18, no 390)
};

// x on a POT1 ladder: a value inside the first interval gives its top, a value
// above one step and not above the next gives the next; a value below the
// first interval or above the last step comes back unchanged.
double Pot1LadderValue(Pot1Ladder ladder, double x);

} // namespace norix
