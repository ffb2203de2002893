#include "shell/exclusion_rule_editor.h"

#include <algorithm>

#include "content/exclusion_rules.h"
#include "platform/window/window_api.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_styles.h"

namespace bw {

namespace {

constexpr std::uint32_t CHILD = WS_CHILD | WS_VISIBLE;
// The choices of the syntax and action boxes, in the order of the enumerations' values.
constexpr std::array<const char16_t*, 2> SYNTAX_CHOICES = {u"Path pattern", u"Regular expression"};
constexpr std::array<const char16_t*, 2> ACTION_CHOICES = {u"Do not crawl",
                                                           u"Leave out of the map"};

void FillChoices(WindowHandle box, const std::array<const char16_t*, 2>& choices) {
    SendMessage(box, CB_RESETCONTENT, 0, 0);
    for (const char16_t* choice : choices) {
        SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LParam>(choice));
    }
    SendMessage(box, CB_SETCURSEL, 0, 0);
}

// The index chosen in a box of two choices: the first unless the second is.
bool SecondChosen(WindowHandle box) { return SendMessage(box, CB_GETCURSEL, 0, 0) == 1; }

std::u16string_view TrimmedSpaces(std::u16string_view text) {
    while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
    return text;
}

}  // namespace

std::u16string ExclusionRuleLine(const ExclusionRule& rule) {
    std::u16string line = rule.action == ExclusionRule::Action::DO_NOT_CRAWL
                              ? u"Do not crawl: "
                              : u"Leave out of the map: ";
    line += ExclusionRuleText(rule);
    return line;
}

void ExclusionRuleEditor::Layout(InstanceHandle instance, FontHandle font, std::uint16_t y) {
    auto fill = [&](ControlDesc& desc, std::uint16_t x, std::uint16_t top, std::uint16_t width,
                    std::uint16_t height, const char16_t* className, std::uint32_t exStyle,
                    std::uint32_t style, const char16_t* text) {
        (void)desc.Fill(x, static_cast<std::uint16_t>(y + top), width, height, className, exStyle,
                        style, font, text, instance);
    };
    fill(listLabel, 20, 0, 410, 20, u"Static", 0, CHILD, u"Exclusion rules on the page's path:");
    fill(list, 20, 22, 410, 100, u"ListBox", WS_EX_CLIENTEDGE, CHILD | WS_VSCROLL, u"");
    fill(removeButton, 440, 22, 100, 28, u"Button", 0, CHILD | BS_PUSHBUTTON, u"Remove");
    fill(patternLabel, 20, 134, 60, 22, u"Static", 0, CHILD, u"Pattern:");
    fill(patternEdit, 80, 132, 460, 24, u"Edit", WS_EX_STATICEDGE, CHILD | ES_AUTOHSCROLL, u"");
    fill(syntaxBox, 80, 164, 150, 100, u"ComboBox", 0, CHILD | CBS_DROPDOWNLIST, u"");
    fill(actionBox, 238, 164, 180, 100, u"ComboBox", 0, CHILD | CBS_DROPDOWNLIST, u"");
    fill(addButton, 440, 162, 100, 28, u"Button", 0, CHILD | BS_PUSHBUTTON, u"Add");
    fill(problemText, 80, 196, 460, 20, u"Static", 0, CHILD, u"");
    fill(helpText, 20, 220, 520, 76, u"Static", 0, CHILD | SS_EDITCONTROL,
         u"A path pattern names the whole path from the site's top: * stands for any "
         u"characters within a segment, ** for any across segments (/private/**, "
         u"/**/*.pdf). A regular expression is found anywhere in the path (^/drafts/). "
         u"Letters compare without regard to case.");
}

std::array<ControlDesc*, 10> ExclusionRuleEditor::Controls() {
    return {&listLabel, &list,      &removeButton, &patternLabel, &patternEdit,
            &syntaxBox, &actionBox, &addButton,    &problemText,  &helpText};
}

void ExclusionRuleEditor::Show(std::vector<ExclusionRule> rules) {
    rules_ = std::move(rules);
    FillChoices(syntaxBox.window, SYNTAX_CHOICES);
    FillChoices(actionBox.window, ACTION_CHOICES);
    (void)NameAfterLabel(list.window, listLabel.window);
    (void)NameAfterLabel(patternEdit.window, patternLabel.window);
    ShowList();
}

bool ExclusionRuleEditor::Command(WindowHandle sender, std::uint16_t code) {
    if (code != BN_CLICKED) return false;
    if (sender == addButton.window) {
        (void)AddTypedRule();
        return true;
    }
    if (sender == removeButton.window) {
        RemoveSelected();
        return true;
    }
    return false;
}

ExclusionRule ExclusionRuleEditor::TypedRule() const {
    const std::u16string typed = GetWindowTextString(patternEdit.window);
    return {std::u16string(TrimmedSpaces(typed)),
            SecondChosen(syntaxBox.window) ? ExclusionRule::Syntax::REGULAR_EXPRESSION
                                           : ExclusionRule::Syntax::PATH_PATTERN,
            SecondChosen(actionBox.window) ? ExclusionRule::Action::LEAVE_OUT_OF_MAP
                                           : ExclusionRule::Action::DO_NOT_CRAWL};
}

bool ExclusionRuleEditor::AddTypedRule() {
    const ExclusionRule rule = TypedRule();
    if (rule.pattern.empty() && GetWindowTextString(patternEdit.window).empty()) return true;
    std::u16string problem = ExclusionRuleProblem(rule);
    if (problem.empty() && std::ranges::find(rules_, rule) != rules_.end()) {
        problem = u"the list holds that rule already";
    }
    if (!problem.empty()) {
        (void)SetWindowText(problemText.window, u"Not added: " + problem + u".");
        return false;
    }
    rules_.push_back(rule);
    ShowList();
    (void)SetWindowText(patternEdit.window, u"");
    return true;
}

void ExclusionRuleEditor::ShowList() {
    SendMessage(list.window, LB_RESETCONTENT, 0, 0);
    for (const ExclusionRule& rule : rules_) {
        const std::u16string line = ExclusionRuleLine(rule);
        SendMessage(list.window, LB_ADDSTRING, 0, reinterpret_cast<LParam>(line.c_str()));
    }
    (void)SetWindowText(problemText.window, u"");
}

void ExclusionRuleEditor::RemoveSelected() {
    const LResult selected = SendMessage(list.window, LB_GETCURSEL, 0, 0);
    if (selected < 0 || static_cast<std::size_t>(selected) >= rules_.size()) return;
    rules_.erase(rules_.begin() + selected);
    ShowList();
    // The next rule, or the last, stays selected for another removal.
    if (!rules_.empty()) {
        const auto next =
            std::min<std::size_t>(static_cast<std::size_t>(selected), rules_.size() - 1);
        SendMessage(list.window, LB_SETCURSEL, static_cast<WParam>(next), 0);
    }
}

}  // namespace bw
