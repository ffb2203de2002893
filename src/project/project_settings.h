#pragma once

#include <string>

#include "crawl/http_crawl_settings.h"
#include "crawl/page_rule_settings.h"
#include "crawl/source_kind.h"

namespace bw {

// The source a project crawls, as the user named it. Only the fields of its kind are kept
// in the project file. There is no password: an FTP crawl asks for it every time.
struct ProjectSource {
    SourceKind kind = SourceKind::HTTP;
    std::u16string address{};   // HTTP: the site's address as typed
    std::u16string folder{};    // LOCAL: the folder that holds the site image
    std::u16string domain{};    // LOCAL and FTP: the site's domain
    std::u16string server{};    // FTP: the server, without "ftp://"
    std::u16string userName{};  // FTP

    bool operator==(const ProjectSource&) const = default;
};

// What a project keeps besides its tree (which carries the site's scheme and its own change
// frequency).
struct ProjectSettings {
    ProjectSource source{};
    // The map gives every page's last modification date ("Add to Map").
    bool addLastModification = false;
    // What the project's crawls are asked with (pageRules without the exclusion rules, which
    // are the user's and kept in the settings file).
    HttpCrawlSettings http{};
    PageRuleSettings pageRules{};

    bool operator==(const ProjectSettings&) const = default;
};

}  // namespace bw
