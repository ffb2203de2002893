#include "localcrawl/local_robots.h"

#include <cerrno>
#include <string_view>

#include "content/robots_log.h"
#include "content/robots_rules.h"
#include "content/utf8_text.h"
#include "localcrawl/local_site_folder.h"
#include "platform/files/file_access.h"
#include "reporting/processing_log.h"

namespace bw {
namespace {

constexpr std::u16string_view ROBOTS_FILE_NAME = u"robots.txt";

}  // namespace

void ReadSiteRobots(const LocalSiteFolder& site, ProcessingLog& log, FileAccess& file,
                    std::u16string& systemErrorText, RobotsRules& rules) {
    std::u16string fullPath = site.text;
    AppendLocalName(fullPath, ROBOTS_FILE_NAME);
    if (!OpenPageFile(site, u"", ROBOTS_FILE_NAME, file, systemErrorText)) {
        // An empty file opens with no error and nothing to read.
        const int code = file.ErrorCode();
        if (code == 0 || code == ENOENT) {
            rules = RobotsRules();
            return;
        }
        log.LogFailure(fullPath, systemErrorText + std::u16string(EVERY_PAGE_BLOCKED));
        rules = RobotsRules::DisallowAll(WideToUtf8(ROBOTS_FILE_NAME) + " cannot be read");
        return;
    }
    rules.Parse(std::string_view(reinterpret_cast<const char*>(file.View()),
                                 static_cast<std::size_t>(file.Size())));
    file.Close();
    LogRobotsRead(log, fullPath, rules);
}

}  // namespace bw
