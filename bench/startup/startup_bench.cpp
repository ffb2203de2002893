// Start-up to the first painted main window, in the program's own process on the offscreen
// platform (1024 x 768): building the Application (fonts, descriptors, LOG.txt), creating
// the windows, and the events until the main window's client area has been painted.
// Counters split the total into those three phases.

#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

#include "platform/window/window_widgets.h"
#include "shell/application.h"
#include "support/program_bench_main.h"

namespace {

class PaintWatcher final : public QObject {
  public:
    bool painted = false;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        return false;
    }
};

void BM_StartupToFirstPaint(benchmark::State& state) {
    double construct = 0;
    double create = 0;
    double paint = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto application = std::make_unique<bw::Application>(0);
        qint64 constructed = clock.nsecsElapsed();
        if (!application->initialised || !application->CreateWindows()) {
            state.SkipWithError("start-up failed");
            break;
        }
        qint64 created = clock.nsecsElapsed();
        PaintWatcher watcher;
        bw::ClientWidgetOf(application->mainWindow.frame.window)->installEventFilter(&watcher);
        while (!watcher.painted) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        qint64 done = clock.nsecsElapsed();
        state.SetIterationTime(static_cast<double>(done) / 1e9);
        construct += static_cast<double>(constructed) / 1e6;
        create += static_cast<double>(created - constructed) / 1e6;
        paint += static_cast<double>(done - created) / 1e6;

        application.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    auto average = benchmark::Counter::kAvgIterations;
    state.counters["construct_ms"] = benchmark::Counter(construct, average);
    state.counters["create_windows_ms"] = benchmark::Counter(create, average);
    state.counters["first_paint_ms"] = benchmark::Counter(paint, average);
}
BENCHMARK(BM_StartupToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bw::bench::RunWithProgram(argc, argv, "bw-startup-bench");
}
