#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "servers/nginx_server.h"
#include "servers/temp_dir.h"
#include "site_generator.h"

namespace bw::bench {

// One generated site for the whole benchmark run, served by loopback nginx.
class BenchSite {
  public:
    // The site of the default shape, generated and served on first use.
    static BenchSite& Instance();

    [[nodiscard]] bool Ready() const { return ready; }
    [[nodiscard]] const std::string& Error() const { return error; }
    [[nodiscard]] std::uint16_t Port() const { return nginx.Port(); }
    [[nodiscard]] std::string HostAndPort() const { return nginx.HostAndPort(); }
    // Pages a crawl finds from "/" (index.html itself is not linked).
    [[nodiscard]] std::uint32_t LinkedPageCount() const { return shape.pageCount; }
    [[nodiscard]] const test::TempDir& Scratch() const { return scratch; }

  private:
    BenchSite();

    SiteShape shape;
    test::TempDir root;
    test::TempDir scratch;
    test::NginxServer nginx;
    std::vector<std::string> pagePaths;
    std::string error;
    bool ready = false;
};

// Runs wget --spider -r -l inf over the site from "/"; true when it ran to its end.
[[nodiscard]] bool RunWgetSpider(const BenchSite& site, std::string& error);

}  // namespace bw::bench
