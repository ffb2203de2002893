#pragma once

#include <string>

#include "crawl/page_rule_settings.h"
#include "crawl/source_kind.h"

namespace bw {

class ExclusionRules;
class ProcessingLog;

// Compiles the user's exclusion rules for a crawl and tells the page rules in the log, one line
// as the crawl's settings are told: "Page rules: robots.txt obeyed, a folder's index file named
// by its own name, exclusion rules: do not crawl /private/**; leave out of the map re:^/drafts/"
// (or "no exclusion rules"). The line tells only what the crawl of source heeds: robots.txt in
// the HTTP and the local crawl, the naming of index files in a site image (local, FTP). A rule
// that cannot be used (a settings file edited by hand) is left out, and a line says which and
// why.
[[nodiscard]] ExclusionRules StartPageRules(ProcessingLog& log, const PageRuleSettings& settings,
                                            SourceKind source);

}  // namespace bw
