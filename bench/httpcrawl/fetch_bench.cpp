// Pages per second of FetchPage against nginx on loopback: a 10 KB page, fetched sequentially,
// one connection per page. Beside it, one curl process fetches the same URL the same number of
// times, also one connection per page ("Connection: close"), so the two figures of one run can
// be compared. Run with --benchmark_min_time or the default; both report items_per_second.
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include "httpcrawl/http_fetch.h"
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

void BM_FetchPage(benchmark::State& state) {
    Site& site = Site::Instance();
    if (!site.Ready()) {
        state.SkipWithError(site.Error().c_str());
        return;
    }
    const std::string host = site.Host();
    for (auto _ : state) {
        for (int i = 0; i < PAGES_PER_RUN; ++i) {
            HttpResponse response;
            if (!FetchPage(host, "/page.html", response) || response.bodyLength != PAGE_BYTES) {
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
    std::string config = "silent\nheader = \"Connection: close\"\n";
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

BENCHMARK(BM_FetchPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CurlSameUrl)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace bw

BENCHMARK_MAIN();
