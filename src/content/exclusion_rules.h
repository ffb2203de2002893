#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "crawl/page_rule_settings.h"

namespace re2 {
class RE2;
}

namespace bw {

// Why rule cannot be used ("the pattern is empty", "not a regular expression: missing ):
// (a"); empty when it can. A pattern is at most ExclusionRules::MAX_PATTERN_LENGTH
// characters and holds no control character.
[[nodiscard]] std::u16string ExclusionRuleProblem(const ExclusionRule& rule);

// How the log and the tree name a rule: its pattern, a regular expression after "re:"
// ("/private/**", "re:^/drafts/").
[[nodiscard]] std::u16string ExclusionRuleText(const ExclusionRule& rule);

// The user's exclusion rules, ready to match the paths of a site's pages. Matching takes time
// linear in the path's length whatever the pattern (RE2: no backtracking, no recursion on the
// path), and compares letters without regard to case, as the tree files names.
class ExclusionRules {
  public:
    static constexpr std::size_t MAX_PATTERN_LENGTH = 1000;

    ExclusionRules();
    ExclusionRules(ExclusionRules&&) noexcept;
    ExclusionRules& operator=(ExclusionRules&&) noexcept;
    ~ExclusionRules();

    // Adds rule after those added before. Answers ExclusionRuleProblem's reason, the rule left
    // out, when it cannot be used; empty when it was added.
    std::u16string Add(const ExclusionRule& rule);

    // The first rule with that action that matches path, as the tree holds it (from the
    // site's top, its escapes decoded: "/docs/a b.html", "/100%25.html"); nullptr for none.
    [[nodiscard]] const ExclusionRule* Match(std::u16string_view path,
                                             ExclusionRule::Action action) const;

    [[nodiscard]] bool empty() const { return rules_.empty(); }

  private:
    struct Compiled {
        ExclusionRule rule;
        std::unique_ptr<re2::RE2> regex;
    };
    // The rules of one action as one set, so that a path is read once for all of them.
    struct ActionSet;

    void RebuildSet(ExclusionRule::Action action);

    std::vector<Compiled> rules_;
    std::unique_ptr<ActionSet> sets_[2];
};

}  // namespace bw
