#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "project/project_settings.h"
#include "sitetree/site_tree.h"

namespace bw::test {

// A path or other ASCII text as UTF-16.
std::u16string Wide(const std::string& ascii);
// UTF-16 text as UTF-8, for messages.
std::string Narrow(std::u16string_view text);
// The name of every entry of folder, sorted.
std::vector<std::string> FolderNames(const std::string& folder);

// The bytes of "sitemap.xml" as GenerateSiteMap writes it from tree, with the settings'
// map options, into folder (which must exist).
std::string WrittenMap(SiteTree& tree, const ProjectSettings& settings, const std::string& folder);

// Runs sql on the SQLite database in the file at path, as any program that opens the file
// could. False when SQLite refuses.
bool EditDatabase(const std::string& path, const std::string& sql);

}  // namespace bw::test
