#pragma once
// The exclusion rules of the Crawl Options dialog: the list of the user's rules and the fields
// with which one is added (its pattern, whether that is a path pattern or a regular expression,
// and whether its pages are not crawled or only left out of the map) or the selected one
// removed. A rule that cannot be used, or is listed already, is refused with the reason shown
// beneath the fields. User-interface thread only.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "crawl/page_rule_settings.h"
#include "platform/window/control_desc.h"
#include "platform/window/window_types.h"

namespace bw {

// A rule as its line in the list: "Do not crawl: /private/**", "Leave out of the map:
// re:^/drafts/".
[[nodiscard]] std::u16string ExclusionRuleLine(const ExclusionRule& rule);

class ExclusionRuleEditor {
  public:
    static constexpr std::uint16_t HEIGHT = 296;

    // Fills the descriptors, top at y in the dialog's client area.
    void Layout(InstanceHandle instance, FontHandle font, std::uint16_t y);
    // The controls, in creation order.
    std::array<ControlDesc*, 10> Controls();
    // Once the controls are made: shows rules, the fields empty, a path pattern that is not
    // crawled chosen.
    void Show(std::vector<ExclusionRule> rules);
    // A command from one of the dialog's controls: true when it was one of the editor's.
    bool Command(WindowHandle sender, std::uint16_t code);
    // Adds the rule of the fields, when a pattern is typed: false, with the reason shown, when
    // it is refused, so that what the user typed is not lost.
    [[nodiscard]] bool AddTypedRule();

    [[nodiscard]] const std::vector<ExclusionRule>& rules() const { return rules_; }

    ControlDesc listLabel;
    ControlDesc list;
    ControlDesc patternLabel;
    ControlDesc patternEdit;
    ControlDesc syntaxBox;
    ControlDesc actionBox;
    ControlDesc addButton;
    ControlDesc removeButton;
    ControlDesc problemText;
    ControlDesc helpText;

  private:
    [[nodiscard]] ExclusionRule TypedRule() const;
    void ShowList();
    void RemoveSelected();

    std::vector<ExclusionRule> rules_;
};

}  // namespace bw
