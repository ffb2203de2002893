#pragma once
// The desktop program's crawl of a benchmark site, as a user makes it: on the offscreen
// platform with every window live (tree view, log panel, progress dialog). Its time runs
// from the click on "Parse Web Site" until the progress dialog's OK is enabled.

#include <chrono>
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/net/host_override.h"
#include "platform/window/window_api.h"
#include "program_run.h"
#include "servers/scoped_environment.h"
#include "servers/temp_dir.h"
#include "settings/settings_file.h"
#include "shell/application.h"
#include "ui_support/ui_actions.h"
#include "yardsticks.h"

namespace bw::bench {

// The crawl options of the run: the program's own, or BW_BENCH_CONNECTIONS fetches at once.
inline HttpCrawlSettings BenchCrawlSettings() {
    HttpCrawlSettings settings;
    if (const char* chosen = std::getenv("BW_BENCH_CONNECTIONS");
        chosen != nullptr && *chosen != '\0') {
        settings.connections = static_cast<std::uint32_t>(std::strtoul(chosen, nullptr, 10));
    }
    return settings.Clamped();
}

// One crawl by the program; the program runs once per process. Reports the connections it
// used and the requests per page nginx answered.
inline void DesktopCrawl(benchmark::State& state, SiteOfBenchmark siteOf) {
    BenchSite& site = siteOf();
    if (!site.Ready()) return state.SkipWithError(site.Error().c_str());
    const ScopedHostOverride host(BENCH_HOST, site.Port());
    const test::TempDir configuration;
    const test::ScopedEnvironment settingsFolder("XDG_CONFIG_HOME", configuration.Path());
    const HttpCrawlSettings settings = BenchCrawlSettings();
    if (!SaveSettings(UserSettingsFile(), {.http = settings})) {
        return state.SkipWithError("cannot write the crawl options");
    }
    test::TempDir startFolder;
    for (auto _ : state) {
        const std::size_t requestsBefore = site.RequestCount();
        std::uint32_t processed = 0;
        int messageBoxes = 0;
        const bool ran = test::RunProgram(
            startFolder.Path(),
            [&](Application& application) {
                test::TypeText(application.sourcePanel.addressEdit.window, u"www.bench.test");
                const auto start = std::chrono::steady_clock::now();
                test::Click(application.sourcePanel.parseButton.window);
                const WindowHandle ok = application.progressDialog.OkButton();
                if (!test::WaitFor([ok] { return IsWindowEnabled(ok); },
                                   std::chrono::minutes(20))) {
                    return;
                }
                const auto end = std::chrono::steady_clock::now();
                state.SetIterationTime(std::chrono::duration<double>(end - start).count());
                processed = application.siteMapPanel.tree().processedCount();
                test::Click(ok);
            },
            messageBoxes);
        if (!ran || processed != site.LinkedPageCount()) {
            return state.SkipWithError("the program did not crawl every page");
        }
        CountRequestsPerPage(state, site, requestsBefore);
    }
    state.counters["connections"] = settings.connections;
    state.SetItemsProcessed(state.iterations() * site.LinkedPageCount());
}

}  // namespace bw::bench
