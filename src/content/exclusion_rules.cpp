#include "content/exclusion_rules.h"

#include <algorithm>

#include <re2/re2.h>
#include <re2/set.h>

#include "content/path_pattern.h"
#include "content/utf8_text.h"

namespace bw {
namespace {

// What one rule's compiled form may take; a larger one is refused rather than slowing every
// page.
constexpr std::int64_t MAX_REGEX_MEMORY = 2 << 20;
constexpr std::u16string_view REGEX_PREFIX = u"re:";

bool HoldsControlCharacter(std::u16string_view text) {
    for (const char16_t c : text) {
        if (c < 0x20 || c == 0x7F) return true;
    }
    return false;
}

RE2::Options MatchOptions() {
    RE2::Options options;
    options.set_case_sensitive(false);
    options.set_log_errors(false);
    options.set_max_mem(MAX_REGEX_MEMORY);
    return options;
}

// The regular expression that matches what rule names.
std::string RegexOf(const ExclusionRule& rule) {
    return rule.syntax == ExclusionRule::Syntax::PATH_PATTERN ? PathPatternAsRegex(rule.pattern)
                                                              : WideToUtf8(rule.pattern);
}

// The rule compiled, or nullptr with the reason in problem.
std::unique_ptr<RE2> Compile(const ExclusionRule& rule, std::u16string& problem) {
    if (rule.pattern.empty()) {
        problem = u"the pattern is empty";
        return nullptr;
    }
    if (rule.pattern.size() > ExclusionRules::MAX_PATTERN_LENGTH) {
        problem = u"the pattern is longer than " +
                  Utf8ToWide(std::to_string(ExclusionRules::MAX_PATTERN_LENGTH)) + u" characters";
        return nullptr;
    }
    if (HoldsControlCharacter(rule.pattern)) {
        problem = u"the pattern holds a control character";
        return nullptr;
    }
    auto compiled = std::make_unique<RE2>(RegexOf(rule), MatchOptions());
    if (!compiled->ok()) {
        problem = rule.syntax == ExclusionRule::Syntax::PATH_PATTERN
                      ? u"the pattern is too large"
                      : u"not a regular expression: " + Utf8ToWide(compiled->error());
        return nullptr;
    }
    return compiled;
}

}  // namespace

std::u16string ExclusionRuleProblem(const ExclusionRule& rule) {
    std::u16string problem;
    (void)Compile(rule, problem);
    return problem;
}

std::u16string ExclusionRuleText(const ExclusionRule& rule) {
    if (rule.syntax == ExclusionRule::Syntax::PATH_PATTERN) return rule.pattern;
    return std::u16string(REGEX_PREFIX) + rule.pattern;
}

struct ExclusionRules::ActionSet {
    RE2::Set set{MatchOptions(), RE2::UNANCHORED};
    std::vector<std::size_t> rules;  // the index in rules_ of each of the set's patterns
};

ExclusionRules::ExclusionRules() = default;
ExclusionRules::ExclusionRules(ExclusionRules&&) noexcept = default;
ExclusionRules& ExclusionRules::operator=(ExclusionRules&&) noexcept = default;
ExclusionRules::~ExclusionRules() = default;

std::u16string ExclusionRules::Add(const ExclusionRule& rule) {
    std::u16string problem;
    std::unique_ptr<RE2> regex = Compile(rule, problem);
    if (regex) {
        rules_.push_back({rule, std::move(regex)});
        RebuildSet(rule.action);
    }
    return problem;
}

void ExclusionRules::RebuildSet(ExclusionRule::Action action) {
    std::unique_ptr<ActionSet>& built = sets_[static_cast<std::size_t>(action)];
    built = std::make_unique<ActionSet>();
    for (std::size_t index = 0; index < rules_.size(); ++index) {
        const ExclusionRule& rule = rules_[index].rule;
        if (rule.action != action) continue;
        // A path pattern names the whole path; a regular expression is found anywhere.
        const std::string regex = rule.syntax == ExclusionRule::Syntax::PATH_PATTERN
                                      ? "^(?:" + RegexOf(rule) + ")$"
                                      : RegexOf(rule);
        if (built->set.Add(regex, nullptr) < 0) {
            built.reset();
            return;
        }
        built->rules.push_back(index);
    }
    // A set too large to compile leaves the rules to be matched one by one.
    if (built->rules.empty() || !built->set.Compile()) built.reset();
}

const ExclusionRule* ExclusionRules::Match(std::u16string_view path,
                                           ExclusionRule::Action action) const {
    if (rules_.empty()) return nullptr;
    const std::string text = WideToUtf8(path);
    if (const ActionSet* built = sets_[static_cast<std::size_t>(action)].get()) {
        std::vector<int> matched;
        RE2::Set::ErrorInfo error{};
        if (built->set.Match(text, &matched, &error) && !matched.empty()) {
            const int first = *std::min_element(matched.begin(), matched.end());
            return &rules_[built->rules[static_cast<std::size_t>(first)]].rule;
        }
        // A set whose reading ran out of memory tells nothing: the rules are asked one by one,
        // each of which always answers.
        if (error.kind == RE2::Set::kNoError) return nullptr;
    }
    for (const Compiled& compiled : rules_) {
        if (compiled.rule.action != action) continue;
        const bool matches = compiled.rule.syntax == ExclusionRule::Syntax::PATH_PATTERN
                                 ? RE2::FullMatch(text, *compiled.regex)
                                 : RE2::PartialMatch(text, *compiled.regex);
        if (matches) return &compiled.rule;
    }
    return nullptr;
}

}  // namespace bw
