#pragma once
// The main function of a benchmark that drives Qt widgets.

#include <cstdlib>

#include <benchmark/benchmark.h>

#include <QApplication>

namespace bw::bench {

// Runs the registered benchmarks inside a QApplication, on the offscreen platform unless
// QT_QPA_PLATFORM names another.
inline int RunWithWidgets(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bw::bench
