#include "content/robots_log.h"

#include <string>

#include "content/logged_line.h"
#include "content/robots_rules.h"
#include "reporting/processing_log.h"

namespace bw {

void LogRobotsRead(ProcessingLog& log, std::u16string_view where, const RobotsRules& rules) {
    log.LogStage(LOG_OK, where);
    for (const std::string& sitemap : rules.sitemaps()) {
        log.LogStage(LOG_OK, where, u"Sitemap:", LoggedLine(sitemap));
    }
}

}  // namespace bw
