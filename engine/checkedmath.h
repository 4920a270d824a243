#pragma once
// Checked arithmetic for the design steps.
//
// Every computing step of a design run is atomic: it computes into locals with
// these helpers and commits its results at the end. A domain error (division
// by zero, square root of a negative number, logarithm of zero or less) or a
// non-finite result throws StepFailed; attempt() swallows it, so the step
// changes nothing and the previous run's texts and values stay. StepFailed is
// an expected outcome, never a bug: it must not escape the engine.

#include <cmath>
#include <stdexcept>
#include <string>

namespace norix {

class StepFailed : public std::runtime_error {
public:
    explicit StepFailed(const std::string& what) : std::runtime_error(what) {}
};

// Throws StepFailed. Kept out of line and marked cold, so that the helpers
// below stay a compare and a branch where a run calls them, thousands of
// times, and the failure costs only where it happens.
[[noreturn, gnu::cold, gnu::noinline]] inline void FailStep(const char* why) {
    throw StepFailed(why);
}

// A result that is not a finite double (an overflow, a NaN) fails the step.
inline double Finite(double x) {
    if (!std::isfinite(x))
        FailStep("result is not a finite number");
    return x;
}

inline double Div(double numerator, double denominator) {
    if (denominator == 0.0)
        FailStep("division by zero");
    return Finite(numerator / denominator);
}

inline double Sqrt(double x) {
    if (std::isnan(x) || x < 0.0)
        FailStep("square root of a negative number");
    return Finite(std::sqrt(x));
}

// Natural logarithm.
inline double Log(double x) {
    if (std::isnan(x) || x <= 0.0)
        FailStep("logarithm of zero or of a negative number");
    return Finite(std::log(x));
}

inline double Exp(double x) {
    return Finite(std::exp(Finite(x)));
}

inline double Pow(double base, double exponent) {
    if (base == 0.0 && exponent < 0.0)
        FailStep("zero raised to a negative power");
    return Finite(std::pow(Finite(base), Finite(exponent)));
}

// Runs one atomic step. Returns false when the step failed and was skipped.
template <class Step> bool attempt(Step&& step) {
    try {
        step();
        return true;
    } catch (const StepFailed&) {
        return false;
    }
}

} // namespace norix
