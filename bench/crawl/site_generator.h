#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bw::bench {

// The shape of a generated site: pageCount pages spread over sectionCount top-level folders,
// each split into subsectionCount sub-folders, plus "/index.html".
struct SiteShape {
    std::uint32_t pageCount = 10'000;
    std::uint32_t linksPerPage = 20;
    std::uint32_t sectionCount = 20;
    std::uint32_t subsectionCount = 5;
    std::uint32_t seed = 1;
    // Pages also carry what a site says to crawlers: a robots meta element (every tenth page
    // noindex) and a canonical link (its own address; every seventh page its successor's),
    // and the root a robots.txt of wildcard rules that keep the crawl from no page.
    bool crawlerDirectives = false;
};

// Writes a site of HTML pages into folder (which must exist): every page links to the next
// one (so all are reachable from "/index.html") and to linksPerPage - 1 others chosen by a
// fixed pseudo-random sequence, in relative ("p00042.html", "../s1/p00043.html") and
// root-relative forms, some with fragments, plus one link to another host. The same shape
// always gives the same bytes. Success: pagePaths holds every page's path from the root
// ("/d03/s1/p00042.html"), index.html first. False when a file cannot be written.
[[nodiscard]] bool GenerateSite(const std::string& folder, const SiteShape& shape,
                                std::vector<std::string>& pagePaths);

}  // namespace bw::bench
