#include "content/page_rules_start.h"

#include "content/exclusion_rules.h"
#include "reporting/processing_log.h"

namespace bw {
namespace {

// A rule's text as one line of the log: its control characters as '?'.
std::u16string LoggedRuleText(const ExclusionRule& rule) {
    std::u16string text = ExclusionRuleText(rule);
    for (char16_t& c : text) {
        if (c < 0x20 || c == 0x7F) c = u'?';
    }
    return text;
}

std::u16string_view ActionText(ExclusionRule::Action action) {
    return action == ExclusionRule::Action::DO_NOT_CRAWL ? u"do not crawl "
                                                         : u"leave out of the map ";
}

}  // namespace

ExclusionRules StartPageRules(ProcessingLog& log, const PageRuleSettings& settings,
                              SourceKind source) {
    ExclusionRules rules;
    std::u16string line = u"Page rules: ";
    if (source != SourceKind::FTP) {
        line += settings.obeyRobotsTxt ? u"robots.txt obeyed, " : u"robots.txt NOT obeyed, ";
    }
    if (source != SourceKind::HTTP) {
        line += settings.indexFileAsDirectory
                    ? u"a folder's index file named by the folder's address, "
                    : u"a folder's index file named by its own name, ";
    }
    std::u16string refused;
    std::u16string used;
    for (const ExclusionRule& rule : settings.exclusionRules) {
        const std::u16string problem = rules.Add(rule);
        std::u16string& list = problem.empty() ? used : refused;
        if (!list.empty()) list += u"; ";
        list += ActionText(rule.action);
        list += LoggedRuleText(rule);
        if (!problem.empty()) list += u" (" + problem + u")";
    }
    line += used.empty() ? u"no exclusion rules" : u"exclusion rules: " + used;
    (void)log.AppendLine(line);
    if (!refused.empty()) (void)log.AppendLine(u"Exclusion rules left out: " + refused);
    return rules;
}

}  // namespace bw
