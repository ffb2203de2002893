// Pages per second of a fetch pool against nginx on loopback: a 10 KB page fetched one after
// another over a kept connection, and the same with the pool's default four at once. Beside
// them, one curl process fetches the same URL the same number of times over its own kept
// connection, so the figures of one run can be compared. Run with --benchmark_min_time or the
// default; all report items_per_second.
#include <cstdlib>
#include <deque>
#include <string>

#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include "platform/internet/fetch_pool.h"
#include "servers/child_process.h"
#include "servers/nginx_server.h"
#include "servers/temp_dir.h"

namespace bw {
namespace {

constexpr int PAGES_PER_RUN = 2000;
constexpr std::size_t PAGE_BYTES = 10 * 1024;

// One nginx for the whole run, serving /page.html of PAGE_BYTES.
class Site {
  public:
    static Site& Instance() {
        static Site site;
        return site;
    }
    [[nodiscard]] bool Ready() const { return ready; }
    [[nodiscard]] const std::string& Error() const { return error; }
    [[nodiscard]] std::string Host() const { return nginx.HostAndPort(); }
    [[nodiscard]] const test::TempDir& Scratch() const { return scratch; }

  private:
    Site() {
        std::string page = "<html><body>\n";
        while (page.size() + 15 < PAGE_BYTES) {
            page += "<a href=\"x\">x</a>\n";
        }
        page.resize(PAGE_BYTES - 15, ' ');
        page += "</body></html>\n";
        ready = root.WriteFile("page.html", page) && nginx.Start(root.Path(), error);
    }

    test::TempDir root;
    test::TempDir scratch;
    test::NginxServer nginx;
    std::string error;
    bool ready = false;
};

// state.range(0) fetches are kept running at once.
void BM_FetchPool(benchmark::State& state) {
    Site& site = Site::Instance();
    if (!site.Ready()) {
        state.SkipWithError(site.Error().c_str());
        return;
    }
    const std::string url = "http://" + site.Host() + "/page.html";
    const auto atOnce = static_cast<std::size_t>(state.range(0));
    FetchSettings settings;
    settings.connections = static_cast<std::uint32_t>(atOnce);
    FetchPool pool(settings);
    std::string reason;
    if (!pool.Open(reason)) {
        state.SkipWithError(reason.c_str());
        return;
    }
    for (auto _ : state) {
        std::deque<FetchId> running;
        for (int started = 0, ended = 0; ended < PAGES_PER_RUN; ++ended) {
            while (started < PAGES_PER_RUN && running.size() < atOnce) {
                running.push_back(pool.Add(url));
                ++started;
            }
            pool.Wait(running.front());
            const HttpResponse response = pool.Take(running.front());
            running.pop_front();
            if (response.bodyLength != PAGE_BYTES) {
                state.SkipWithError("fetch failed");
                return;
            }
            benchmark::DoNotOptimize(response.body);
        }
    }
    state.SetItemsProcessed(state.iterations() * PAGES_PER_RUN);
}

void BM_CurlSameUrl(benchmark::State& state) {
    Site& site = Site::Instance();
    if (!site.Ready()) {
        state.SkipWithError(site.Error().c_str());
        return;
    }
    // One curl process for all pages, so that process start-up does not dominate.
    std::string config = "silent\n";
    for (int i = 0; i < PAGES_PER_RUN; ++i) {
        config += "url = \"http://" + site.Host() + "/page.html\"\noutput = \"/dev/null\"\n";
    }
    if (!site.Scratch().WriteFile("curl.config", config)) {
        state.SkipWithError("cannot write the curl configuration");
        return;
    }
    const std::string configPath = site.Scratch().Path() + "/curl.config";
    for (auto _ : state) {
        test::ChildProcess curl;
        std::string error;
        if (!curl.Start({BW_CURL_PROGRAM, "--config", configPath}, false, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        const int status = curl.Wait();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("curl failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * PAGES_PER_RUN);
}

BENCHMARK(BM_FetchPool)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CurlSameUrl)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace bw

BENCHMARK_MAIN();
