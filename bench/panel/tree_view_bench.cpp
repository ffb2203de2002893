// Time per item of the site-map panel's tree view (real Qt widgets on the offscreen
// platform): mirrored insertion as an HTTP crawl files addresses (count check and repaint
// per item; the same filing without the view shows the model's share), and Rebuild after a
// listing crawl, for flat and deep trees of 10,000 and 100,000 items. The time per item
// must not grow with the tree. Addresses are filed in random order, the hardest case, and
// for mirrored insertion also in page order: link extraction files a page's links as they
// stand on the page, so a site whose pages list their directory's pages and the next
// directory files each directory's pages together, level after level.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/window/window_api.h"
#include "sitetree/panel/site_map_panel.h"
#include "support/decimal_text.h"
#include "support/host_window.h"
#include "support/widget_bench_main.h"

namespace bw {
namespace {

enum Shape : int { FLAT = 0, DEEP = 1 };
enum class Order { RANDOM, PAGE };

// Page addresses for about `items` items. Flat: pages under the site. Deep: groups of a
// 20-level chain of directories with 4 pages in each directory.
std::vector<std::u16string> Addresses(Shape shape, std::size_t items, Order order) {
    std::vector<std::u16string> addresses;
    const std::u16string site = u"http://www.example.test";
    if (shape == FLAT) {
        for (std::size_t i = 1; i < items; ++i)
            addresses.push_back(site + u"/p" + bench::DecimalText(i) + u".html");
    } else {
        for (std::size_t group = 0; addresses.size() * 5 / 4 < items; ++group) {
            std::u16string folder = site + u"/g" + bench::DecimalText(group);
            for (int level = 0; level < 20; ++level) {
                folder += u"/d" + bench::DecimalText(static_cast<std::size_t>(level));
                for (int page = 0; page < 4; ++page) {
                    addresses.push_back(folder + u"/p" +
                                        bench::DecimalText(static_cast<std::size_t>(page)) +
                                        u".html");
                }
            }
        }
    }
    if (order == Order::RANDOM) std::shuffle(addresses.begin(), addresses.end(), std::mt19937(42));
    return addresses;
}

// The addresses of the shape and size that the benchmark's arguments name.
std::vector<std::u16string> AddressesOf(const benchmark::State& state,
                                        Order order = Order::RANDOM) {
    return Addresses(static_cast<Shape>(state.range(0)), static_cast<std::size_t>(state.range(1)),
                     order);
}

// Handles the window system's pending events (showing a window among them); true.
bool HandleWindowEvents() {
    QCoreApplication::processEvents();
    return true;
}

struct PanelOnScreen {
    WindowHandle host = bench::MakeHostWindow(980, 520);
    SiteMapPanel panel{[] { return SourceKind::HTTP; }};
    bool ready = panel.Layout(0, 0, u"Web Site Map") && panel.AddTreeIcons(0) && panel.Create(host);
    // The window system shows the window once its events are handled: until then nothing
    // would paint, and the repaints measured would cost nothing.
    bool shown = ready && HandleWindowEvents();
    ~PanelOnScreen() {
        (void)panel.tree().Reset();
        DestroyWindow(host);
        QCoreApplication::processEvents();
    }
};

bool FileAll(SiteTree& tree, const std::vector<std::u16string>& addresses) {
    for (const std::u16string& address : addresses) {
        if (!tree.AddAddress(address, AddressOrigin::FROM_LINK).filed()) return false;
    }
    return true;
}

// The main thread's processor time in seconds: on a busy machine it leaves out the time
// the thread waited for a processor, which the wall-clock figure includes.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Wall-clock and processor time of one measured stretch.
struct Stopwatch {
    std::chrono::steady_clock::time_point wallStart = std::chrono::steady_clock::now();
    double threadStart = ThreadSeconds();
};

void Report(benchmark::State& state, const Stopwatch& watch, std::uint32_t items) {
    const std::chrono::duration<double> elapsed =
        std::chrono::steady_clock::now() - watch.wallStart;
    const double threadSeconds = ThreadSeconds() - watch.threadStart;
    state.SetIterationTime(elapsed.count());
    state.counters["items"] = items;
    state.counters["us_per_item"] = elapsed.count() * 1e6 / items;
    state.counters["cpu_us_per_item"] = threadSeconds * 1e6 / items;
}

// Files the addresses with the panel's view attached (mirrored) or not (the model's own
// share of the time, for comparison).
void Insertion(benchmark::State& state, bool mirrored, Order order) {
    const std::vector<std::u16string> addresses = AddressesOf(state, order);
    for (auto _ : state) {
        PanelOnScreen screen;
        SiteTree& tree = screen.panel.tree();
        if (!mirrored) tree.SetMirror(nullptr);
        if (!screen.shown || !tree.CreateSite(u"www.example.test", mirrored)) {
            state.SkipWithError("the panel could not be made");
            return;
        }
        const Stopwatch watch;
        bool filed = FileAll(tree, addresses);
        screen.panel.RepaintTree();
        QCoreApplication::processEvents();  // the last nodes on screen too
        if (!filed) {
            state.SkipWithError("an address was refused or the counts disagreed");
            return;
        }
        Report(state, watch, tree.count());
    }
}

void MirroredInsertion(benchmark::State& state) { Insertion(state, true, Order::RANDOM); }
void FilingWithoutView(benchmark::State& state) { Insertion(state, false, Order::RANDOM); }
void MirroredInsertionInPageOrder(benchmark::State& state) { Insertion(state, true, Order::PAGE); }
void FilingWithoutViewInPageOrder(benchmark::State& state) { Insertion(state, false, Order::PAGE); }

void Rebuild(benchmark::State& state) {
    const std::vector<std::u16string> addresses = AddressesOf(state);
    for (auto _ : state) {
        PanelOnScreen screen;
        SiteTree& tree = screen.panel.tree();
        // Filled unshown, as a listing crawl does, then shown at once.
        tree.SetMirror(nullptr);
        if (!screen.shown || !tree.CreateSite(u"www.example.test", false) ||
            !FileAll(tree, addresses)) {
            state.SkipWithError("the tree could not be made");
            return;
        }
        tree.SetMirror(&screen.panel.view());
        const Stopwatch watch;
        bool rebuilt = screen.panel.Rebuild();
        screen.panel.RepaintTree();
        QCoreApplication::processEvents();  // the whole tree laid out and painted
        if (!rebuilt) {
            state.SkipWithError("Rebuild failed");
            return;
        }
        Report(state, watch, tree.count());
    }
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
    for (int shape : {FLAT, DEEP}) {
        for (int items : {10000, 100000}) benchmark->Args({shape, items});
    }
    benchmark->ArgNames({"deep", "items"})
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

BENCHMARK(FilingWithoutView)->Apply(Sizes);
BENCHMARK(MirroredInsertion)->Apply(Sizes);
BENCHMARK(FilingWithoutViewInPageOrder)->Apply(Sizes);
BENCHMARK(MirroredInsertionInPageOrder)->Apply(Sizes);
BENCHMARK(Rebuild)->Apply(Sizes);

}  // namespace
}  // namespace bw

int main(int argc, char** argv) { return bw::bench::RunWithWidgets(argc, argv); }
