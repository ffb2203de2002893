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

// text with the "; H:MM:SS" that ends a crawl's summary entry (its last) taken out.
inline std::u16string WithoutSummaryTime(std::u16string_view text) {
    const std::size_t lastEntry =
        text.rfind(u"\r\n") == std::u16string_view::npos ? 0 : text.rfind(u"\r\n") + 2;
    const std::size_t time = text.rfind(u"; ");
    if (!text.substr(lastEntry).starts_with(u"Summary: ") || time < lastEntry) {
        return std::u16string(text);
    }
    return std::u16string(text.substr(0, time));
}

// The summary entry of a crawl without its time, as WithoutSummaryTime leaves it.
inline std::u16string Summary(std::uint32_t found, std::uint32_t reached, std::uint32_t failed,
                              std::uint32_t inMap) {
    const auto number = [](std::uint32_t value) {
        const std::string digits = std::to_string(value);
        return std::u16string(digits.begin(), digits.end());
    };
    return u"Summary: " + number(found) + (found == 1 ? u" page found, " : u" pages found, ") +
           number(reached) + u" reached, " + number(failed) + u" failed, " + number(inMap) +
           u" in the map";
}

}  // namespace bw::test
