#pragma once
// The main() of the benchmarks that need a QApplication: offscreen unless a
// platform is set. The windows a benchmark keeps between runs must go
// before the QApplication does: beforeQuit ends them.

#include <QApplication>

#include <benchmark/benchmark.h>

#include <functional>

namespace norix::bench {

inline int runWithApplication(int argc, char** argv, const std::function<void()>& beforeQuit = {}) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (beforeQuit)
        beforeQuit();
    return 0;
}

} // namespace norix::bench
