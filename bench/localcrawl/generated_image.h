#pragma once

#include <cstdint>
#include <string>

#include "servers/temp_dir.h"

namespace bw::bench {

// A generated site image (the deterministic site of the crawl benchmarks) in a temporary
// folder, with the list of its page files for cat.
class GeneratedImage {
  public:
    // The image of pageCount pages (with SiteShape::crawlerDirectives as given), generated on
    // first use and kept for the whole run.
    static const GeneratedImage& OfSize(std::uint32_t pageCount, bool crawlerDirectives = false);

    [[nodiscard]] bool Ready() const { return ready; }
    // The site folder.
    [[nodiscard]] const std::string& Folder() const { return folder; }
    [[nodiscard]] std::uint32_t PageCount() const { return pageCount; }

    // Reads every page file once: xargs cat of all of them into /dev/null, adding the
    // seconds it took to `seconds`. False on failure.
    [[nodiscard]] bool CatAllPages(double& seconds) const;

  private:
    GeneratedImage(std::uint32_t pageCount, bool crawlerDirectives);

    test::TempDir temp;
    std::string folder;
    std::string pageList;  // NUL-separated paths of every page file, for xargs -0
    std::uint32_t pageCount;
    bool ready = false;
};

}  // namespace bw::bench
