#pragma once

#include <string>

#include <sqlite3.h>

#include "project/project_settings.h"
#include "sitetree/tree_types.h"

namespace bw {

// The setting table of a project file: one row per setting, by name ("source.kind",
// "source.address", ... "http.connections", "rules.obey_robots_txt", "site.scheme"),
// integers and texts as they are, and one row per exclusion rule ("rules.exclusion.1", ...). Only
// the source fields of the source's kind are written; a setting not written (by an earlier format,
// say) reads as its default, a name the program does not know is passed over.

// What the table keeps of the site tree itself.
struct SiteSettings {
    SiteScheme scheme = SiteScheme::HTTP;
    ChangeFrequency changeFrequency = ChangeFrequency::WEEKLY;
};

// Inserts the settings and the site's. Failure: false.
[[nodiscard]] bool WriteSettingTable(sqlite3* connection, const ProjectSettings& settings,
                                     const SiteSettings& site);

// Reads them back. Failure (unreadable, or a value of the wrong kind or out of its range):
// false, and problem says what was found.
[[nodiscard]] bool ReadSettingTable(sqlite3* connection, ProjectSettings& settings,
                                    SiteSettings& site, std::u16string& problem);

}  // namespace bw
