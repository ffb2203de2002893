#pragma once

#include <cstdint>

namespace bw {

// The source panel as the crawl drivers see it: the page counter beside "Generate Site Map".
// The desktop program implements it with the panel's windows; other front ends and tests with
// their own objects. Called on the crawl's thread only.
class SourcePanel {
  public:
    virtual ~SourcePanel() = default;

    // Shows "processed / total" in the page counter.
    virtual void ShowPageCounter(std::uint32_t processed, std::uint32_t total) = 0;
    // Repaints the panel at once (the crawl serves the event loop only now and then).
    virtual void Repaint() = 0;
};

}  // namespace bw
