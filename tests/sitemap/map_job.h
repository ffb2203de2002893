#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "reporting/processing_log.h"
#include "sitemap/site_map_writer.h"
#include "sitetree/site_tree.h"

namespace bw::test {

// One map to write: a tree of `pages` pages ("page1.html", ...) under the site
// "www.example.test" and the writer's context, which chooses `folder`.
struct MapJob {
    MapJob(const std::string& folder, int pages, std::uint32_t maxUrls = MapLimits{}.maxUrls);
    MapJob(const MapJob&) = delete;
    MapJob& operator=(const MapJob&) = delete;

    [[nodiscard]] bool Write() { return GenerateSiteMap(context); }

    SiteTree tree;
    ProcessingLog log;
    SiteMapContext context{tree, log};
};

// The name of every entry of folder, sorted.
std::vector<std::string> FolderNames(const std::string& folder);
// The content of every file of folder by its name.
std::map<std::string, std::string> FolderFiles(const std::string& folder);

}  // namespace bw::test
