// One stability computation: component choice and both 270-point sweeps, as
// the page runs it on opening and on every "New Compute".

#include "compensation.h"

#include <benchmark/benchmark.h>

namespace {

norix::StabilityInputs design(int variant) {
    norix::StabilityInputs in;
    in.RegulationType = variant >= 4 ? norix::Regulation::Secondary : norix::Regulation::Primary;
    in.CircuitVariant = variant;
    in.Device = norix::Device::Norix100;
    in.Lp = 800;
    in.C7 = "470.";
    in.C8 = "220.";
    in.OutVol = "12";
    in.OutPw = "20";
    in.OutPwm = "2";
    in.Swfrequ = "100000";
    in.Effi = "0.8";
    in.CoRo = "65";
    in.TurnsRatio = 1.2;
    in.CompeiGain = 0.5;
    in.Ipeak = 1;
    in.Startt = 10;
    return in;
}

void CompeComputeBothSweeps(benchmark::State& state) {
    const auto inputs = design(static_cast<int>(state.range(0)));
    norix::CompensationResult record;
    for (auto _ : state) {
        auto outcome = norix::CompeCompute(inputs, {}, norix::NumberLocale::point(), record);
        benchmark::DoNotOptimize(outcome);
    }
}

} // namespace

// Variants 0, 4 and 8: one of each topology.
BENCHMARK(CompeComputeBothSweeps)->Arg(0)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);
