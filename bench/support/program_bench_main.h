#pragma once
// The main function of a benchmark that runs the desktop program's own windows.

#include <cstdlib>
#include <filesystem>

#include <benchmark/benchmark.h>

#include <QApplication>

#include "shell/brindlewick_main.h"
#include "shell/program_texts.h"
#include "ui_support/ui_environment.h"

namespace bw::bench {

// Runs the registered benchmarks on a 1024 x 768 offscreen screen with the program's texts
// loaded and its window classes registered, from a temporary folder named `folderName`,
// where the program writes its LOG.txt. 1 when the classes cannot be registered.
inline int RunWithProgram(int argc, char** argv, const char* folderName) {
    setenv("QT_QPA_PLATFORM", test::OffscreenPlatform(1024, 768).c_str(), 1);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / folderName;
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    QApplication application(argc, argv);
    LoadProgramTexts(0);
    if (!RegisterApplicationClasses(0)) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bw::bench
