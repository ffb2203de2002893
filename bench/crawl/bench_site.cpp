#include "bench_site.h"

#include <cstdlib>

#include <sys/wait.h>

#include "servers/child_process.h"

namespace bw::bench {

BenchSite& BenchSite::Instance() {
    static BenchSite site;
    return site;
}

BenchSite::BenchSite() {
    // BW_BENCH_PAGES sets a smaller (or larger) site, for profiling.
    if (const char* pages = std::getenv("BW_BENCH_PAGES"); pages != nullptr && *pages != '\0') {
        shape.pageCount = static_cast<std::uint32_t>(std::strtoul(pages, nullptr, 10));
    }
    if (!GenerateSite(root.Path(), shape, pagePaths)) {
        error = "cannot generate the site in " + root.Path();
        return;
    }
    ready = nginx.Start(root.Path(), error, "access_log off;\nserver_tokens off;\n");
}

bool RunWgetSpider(const BenchSite& site, std::string& error) {
    test::ChildProcess wget;
    if (!wget.Start({BW_WGET_PROGRAM, "--spider", "-r", "-l", "inf", "-q", "-P",
                     site.Scratch().Path(), "http://" + site.HostAndPort() + "/"},
                    false, error)) {
        return false;
    }
    const int status = wget.Wait();
    // 8: some link answered with an error (the robots.txt the site does not have).
    if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 8)) {
        error = "wget failed with status " + std::to_string(status);
        return false;
    }
    return true;
}

}  // namespace bw::bench
