#include "localcrawl/local_robots.h"

#include <cerrno>
#include <string_view>

#include "content/robots_rules.h"
#include "content/utf8_text.h"
#include "localcrawl/local_site_folder.h"
#include "platform/files/file_access.h"
#include "reporting/processing_log.h"

namespace bw {
namespace {

constexpr std::u16string_view ROBOTS_FILE_NAME = u"robots.txt";
constexpr std::u16string_view SITEMAP_PREFIX = u"Sitemap:";
constexpr std::u16string_view EVERY_PAGE_BLOCKED = u"; every page is blocked";
// Longest part of a Sitemap line's address that is logged.
constexpr std::size_t MAX_LOGGED_ADDRESS = 300;

// A value of the file as one line of the log: cut, its control characters written as \xNN.
std::u16string LoggedValue(std::string_view value) {
    constexpr char16_t HEX[] = u"0123456789ABCDEF";
    std::u16string logged;
    for (const char16_t c : Utf8ToWide(value.substr(0, MAX_LOGGED_ADDRESS))) {
        if (c < 0x20 || c == 0x7F) {
            logged += u"\\x";
            logged += HEX[c >> 4];
            logged += HEX[c & 0x0F];
        } else {
            logged += c;
        }
    }
    return logged;
}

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
    log.LogStage(LOG_OK, fullPath);
    for (const std::string& sitemap : rules.sitemaps()) {
        log.LogStage(LOG_OK, fullPath, SITEMAP_PREFIX, LoggedValue(sitemap));
    }
}

}  // namespace bw
