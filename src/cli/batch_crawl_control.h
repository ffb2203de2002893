#pragma once

#include <cstdint>
#include <optional>

#include "cli/progress_line.h"
#include "crawl/crawl_control.h"

namespace bw {

class SiteTree;

// How the batch program's crawl hears a stop: a SIGINT or SIGTERM (StopSignalReceived), or
// the page limit of the command line, reached once that many pages have been read. Breathe
// gives the progress line its turn, so its elapsed time moves while a page takes long.
class BatchCrawlControl final : public CrawlControl {
  public:
    // line may be null (no progress shown); tree and line must outlive the control.
    BatchCrawlControl(const SiteTree& tree, std::optional<std::uint32_t> pageLimit,
                      ProgressLine* line)
        : tree(tree), pageLimit(pageLimit), line(line) {}

    [[nodiscard]] bool StopRequested() const override;
    void Breathe() override;

    // The crawl has read as many pages as the limit allows.
    [[nodiscard]] bool PageLimitReached() const;

  private:
    const SiteTree& tree;
    std::optional<std::uint32_t> pageLimit;
    ProgressLine* line;
};

}  // namespace bw
