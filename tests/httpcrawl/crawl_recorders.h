#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "crawl/crawl_display.h"

namespace bw::test {

// The source panel of a crawl: the texts a user typed, and what the crawl showed on it.
class RecordingSourcePanel : public SourcePanel {
  public:
    std::u16string AddressText() const override { return address; }
    std::u16string DomainText() const override { return domain; }
    std::u16string LocalPathText() const override { return localPath; }
    void ShowPageCounter(std::uint32_t processed, std::uint32_t total) override {
        pageCounter.emplace_back(processed, total);
    }
    void Repaint() override { ++repaintCount; }

    std::u16string address;
    std::u16string domain;
    std::u16string localPath;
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

}  // namespace bw::test
