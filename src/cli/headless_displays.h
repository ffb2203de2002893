#pragma once

#include <cstdint>

#include "crawl/site_map_display.h"
#include "crawl/source_panel.h"

namespace bw {

// The source panel and the site-map panel of a front end that shows neither: the batch
// program keeps the tree without a view, so there is nothing to count, rebuild or paint.
class HeadlessDisplays final : public SourcePanel, public SiteMapDisplay {
  public:
    void ShowPageCounter(std::uint32_t, std::uint32_t) override {}
    void Repaint() override {}
    void ResetDisplay() override {}
    [[nodiscard]] bool Rebuild() override { return true; }
    void RepaintTree() override {}
};

}  // namespace bw
