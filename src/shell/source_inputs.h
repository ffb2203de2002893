#pragma once
// The source panel as the crawl drivers see it: the texts in its edits, the page counter.

#include "crawl/crawl_display.h"

namespace bw {

class Application;

class SourceInputs final : public SourcePanel {
  public:
    explicit SourceInputs(Application& application) : application(application) {}

    std::u16string AddressText() const override;
    std::u16string DomainText() const override;
    std::u16string LocalPathText() const override;
    void ShowPageCounter(std::uint32_t processed, std::uint32_t total) override;
    void Repaint() override;

  private:
    Application& application;
};

}  // namespace bw
