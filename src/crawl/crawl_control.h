#pragma once

namespace bw {

// How a running crawl hears from its front end: whether it is asked to stop, and a turn for
// the front end to serve its windows. Drivers call Breathe between steps and while waiting
// (often: an implementation keeps its own pace), and StopRequested after each step; once it
// answers true the driver ends as soon as it can, keeping what it found.
class CrawlControl {
  public:
    virtual ~CrawlControl() = default;
    [[nodiscard]] virtual bool StopRequested() const = 0;
    virtual void Breathe() = 0;
};

// The control of a front end that neither stops a crawl nor has windows to serve (tests,
// benchmarks).
class UninterruptedCrawl final : public CrawlControl {
  public:
    [[nodiscard]] bool StopRequested() const override { return false; }
    void Breathe() override {}
};

}  // namespace bw
