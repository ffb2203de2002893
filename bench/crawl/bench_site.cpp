#include "bench_site.h"

#include <cstdlib>
#include <filesystem>

#include <sys/wait.h>

#include "servers/child_process.h"

namespace bw::bench {

BenchSite::BenchSite(const BenchSiteOptions& newOptions) : options(newOptions) {
    if (!GenerateSite(root.Path(), options.shape, pagePaths)) {
        error = "cannot generate the site in " + root.Path();
        return;
    }
    test::NginxOptions served;
    served.extraServerConfig = "server_tokens off;";
    served.accessLog = true;
    if (options.tls) {
        if (!certificate.Create({BENCH_HOST}, error)) return;
        served.certificateFile = certificate.CertificateFile();
        served.keyFile = certificate.KeyFile();
    }
    if (!nginx.Start(root.Path(), error, served)) return;
    ready = options.delayMs == 0 || relay.Start(nginx.Port(), options.delayMs, error);
}

std::uint16_t BenchSite::Port() const { return options.delayMs == 0 ? nginx.Port() : relay.Port(); }

std::string BenchSite::RootUrl() const {
    return "http://127.0.0.1:" + std::to_string(Port()) + "/";
}

std::size_t BenchSite::RequestCount() const { return nginx.AccessLog().size(); }

BenchSiteOptions BenchSiteOfPages(std::uint32_t pages) {
    BenchSiteOptions options;
    options.shape.pageCount = pages;
    if (const char* chosen = std::getenv("BW_BENCH_PAGES"); chosen != nullptr && *chosen != '\0') {
        options.shape.pageCount = static_cast<std::uint32_t>(std::strtoul(chosen, nullptr, 10));
    }
    return options;
}

BenchSite& LoopbackBenchSite() {
    static BenchSite site(BenchSiteOfPages(10'000));
    return site;
}

namespace {

bool RunTool(const std::vector<std::string>& argv, std::initializer_list<int> acceptedStatuses,
             std::string& error) {
    test::ChildProcess tool;
    if (!tool.Start(argv, false, error)) return false;
    const int status = tool.Wait();
    if (WIFEXITED(status)) {
        for (const int accepted : acceptedStatuses) {
            if (WEXITSTATUS(status) == accepted) return true;
        }
    }
    error = argv.front() + " failed with status " + std::to_string(status);
    return false;
}

}  // namespace

bool RunWgetSpider(const BenchSite& site, std::string& error) {
    // 8: some link answered with an error (the folders without an index, the robots.txt the
    // site does not have).
    return RunTool({BW_WGET_PROGRAM, "--spider", "-r", "-l", "inf", "-q", "-P",
                    site.Scratch().Path() + "/wget", site.RootUrl()},
                   {0, 8}, error);
}

bool RunHttrack(const BenchSite& site, std::uint32_t sockets, std::string& error) {
    const std::string folder = site.Scratch().Path() + "/httrack";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    // At its fastest: kept connections (-%k), and no delayed type checks (-%N0), which
    // otherwise hold it to about one request a second; no questions, log, index or cache.
    return RunTool(
        {BW_HTTRACK_PROGRAM, site.RootUrl(), "-O", folder, "-c" + std::to_string(sockets), "-%k",
         "-%N0", "-q", "-Q", "-I0", "-C0", "-%v0"},
        {0}, error);
}

}  // namespace bw::bench
