#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "crawl/crawl_control.h"
#include "crawl/site_map_display.h"
#include "crawl/source_panel.h"

namespace bw::test {

// The source panel of a crawl: what the crawl showed on it.
class RecordingSourcePanel : public SourcePanel {
  public:
    void ShowPageCounter(std::uint32_t processed, std::uint32_t total) override {
        pageCounter.emplace_back(processed, total);
    }
    void Repaint() override { ++repaintCount; }

    std::vector<std::pair<std::uint32_t, std::uint32_t>> pageCounter;
    int repaintCount = 0;
};

// The site-map panel of a crawl: how often it was reset, rebuilt and repainted; Rebuild
// answers what the test sets.
class RecordingSiteMap : public SiteMapDisplay {
  public:
    void ResetDisplay() override { ++resetCount; }
    bool Rebuild() override {
        ++rebuildCount;
        return rebuildAnswer;
    }
    void RepaintTree() override { ++repaintCount; }

    bool rebuildAnswer = true;
    int resetCount = 0;
    int rebuildCount = 0;
    int repaintCount = 0;
};

// The front end's control of a crawl: counts the breaths and runs onBreath at each, which may
// ask the crawl to stop.
class ScriptedCrawlControl : public CrawlControl {
  public:
    [[nodiscard]] bool StopRequested() const override { return stopRequested; }
    void Breathe() override {
        ++breaths;
        if (onBreath) onBreath();
    }

    std::function<void()> onBreath;
    bool stopRequested = false;
    int breaths = 0;
};

}  // namespace bw::test
