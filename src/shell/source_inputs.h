#pragma once
// The source panel as the crawl drivers see it: the page counter.

#include "crawl/source_panel.h"

namespace bw {

class Application;

class SourceInputs final : public SourcePanel {
  public:
    explicit SourceInputs(Application& application) : application(application) {}

    void ShowPageCounter(std::uint32_t processed, std::uint32_t total) override;
    void Repaint() override;

  private:
    Application& application;
};

}  // namespace bw
