#pragma once

#include <string>

#include "crawl/page_rule_settings.h"

namespace bw {

// What the user asked the FTP crawl for, made once by the front end.
struct FtpCrawlRequest {
    // The FTP server as typed (a host name, without "ftp://").
    std::u16string server;
    // The site's domain, as typed; its host names the site.
    std::u16string domain;
    std::u16string userName;
    // Never logged, written or shown.
    std::u16string password;
    PageRuleSettings pageRules;
};

}  // namespace bw
