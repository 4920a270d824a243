// One design run from an accepted specification to the whole power stage
// (oscillator, capacitor with the 2000-step bus search, operating point and
// transformer, filter, clamp, the 44-point mains sweep, the waveforms and the
// limit checks), and the check of Continue that precedes it.

#include "designengine.h"
#include "workeddesign.h"

#include <benchmark/benchmark.h>

namespace {

// 85 to 264 V at 50 Hz, 100 kHz, 12 V 20 W: the widest sweep there is.
norix::DesignSpec workedSpec(bool designedTransformer) {
    return designedTransformer ? norix::test::workedSpec() : norix::test::givenTransformerSpec();
}

void RunDesignEngine(benchmark::State& state) {
    norix::DesignSpec spec = workedSpec(state.range(0) == 1);
    norix::DesignEngine engine;
    if (!engine.ValidateSpecification(spec, {}).accepted) {
        state.SkipWithError("the worked specification was refused");
        return;
    }
    for (auto _ : state) {
        engine.RunDesignEngine(spec);
        benchmark::DoNotOptimize(engine.result().Vmin);
    }
}
BENCHMARK(RunDesignEngine)->ArgName("designed")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void ValidateSpecification(benchmark::State& state) {
    const norix::DesignSpec typed = workedSpec(true);
    norix::DesignEngine engine;
    for (auto _ : state) {
        norix::DesignSpec spec = typed;
        benchmark::DoNotOptimize(engine.ValidateSpecification(spec, {}));
    }
}
BENCHMARK(ValidateSpecification)->Unit(benchmark::kMicrosecond);

} // namespace
