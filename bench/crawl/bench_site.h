#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "servers/delay_relay.h"
#include "servers/nginx_server.h"
#include "servers/temp_dir.h"
#include "servers/test_certificate.h"
#include "site_generator.h"

namespace bw::bench {

// How a benchmark's site is served.
struct BenchSiteOptions {
    SiteShape shape;
    // nginx speaks TLS (HTTP/2 offered) with a certificate for BENCH_HOST made for the run.
    bool tls = false;
    // A DelayRelay in front of nginx delays every byte this long each way (0: none).
    std::uint32_t delayMs = 0;
};

// The name under which the crawls reach the site through the host seam.
inline constexpr char BENCH_HOST[] = "www.bench.test";

// One generated site for a benchmark run, served by loopback nginx with an access log.
class BenchSite {
  public:
    explicit BenchSite(const BenchSiteOptions& options);

    [[nodiscard]] bool Ready() const { return ready; }
    [[nodiscard]] const std::string& Error() const { return error; }
    // Where clients connect: the relay when there is one, else nginx.
    [[nodiscard]] std::uint16_t Port() const;
    // "http://127.0.0.1:<Port()>/", the site's root for tools that take an address.
    [[nodiscard]] std::string RootUrl() const;
    // Pages a crawl finds from "/" (index.html itself is not linked).
    [[nodiscard]] std::uint32_t LinkedPageCount() const { return options.shape.pageCount; }
    // Requests nginx has answered so far.
    [[nodiscard]] std::size_t RequestCount() const;
    // The certificate to trust (SSL_CERT_FILE) for a TLS site.
    [[nodiscard]] std::string CertificateFile() const { return certificate.CertificateFile(); }
    [[nodiscard]] const test::TempDir& Scratch() const { return scratch; }

  private:
    BenchSiteOptions options;
    test::TempDir root;
    test::TempDir scratch;
    test::TestCertificate certificate;
    test::NginxServer nginx;
    test::DelayRelay relay;
    std::vector<std::string> pagePaths;
    std::string error;
    bool ready = false;
};

// The 10,000-page site of the loopback benchmarks, generated and served on first use;
// BW_BENCH_PAGES sets a smaller (or larger) one, for profiling.
BenchSite& LoopbackBenchSite();

// The options of a site of the default shape with `pages` pages (or BW_BENCH_PAGES).
[[nodiscard]] BenchSiteOptions BenchSiteOfPages(std::uint32_t pages);

// Runs wget --spider -r -l inf over the site from "/"; true when it ran to its end.
[[nodiscard]] bool RunWgetSpider(const BenchSite& site, std::string& error);
// Runs httrack over the site from "/" with `sockets` connections and kept connections,
// mirroring into the scratch folder; true when it ran to its end.
[[nodiscard]] bool RunHttrack(const BenchSite& site, std::uint32_t sockets, std::string& error);

}  // namespace bw::bench
