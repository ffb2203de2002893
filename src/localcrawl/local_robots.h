#pragma once

#include <string>

namespace bw {

class FileAccess;
class ProcessingLog;
class RobotsRules;
struct LocalSiteFolder;

// Reads robots.txt from the top of the site folder into rules, under the selected stage: a
// file that is read is logged with its full path and its Sitemap lines (LogRobotsRead); a
// missing or empty file is not logged and allows everything; a file that is there but cannot
// be read is logged as failed with the reason and disallows every page. file and
// systemErrorText are scratch.
void ReadSiteRobots(const LocalSiteFolder& site, ProcessingLog& log, FileAccess& file,
                    std::u16string& systemErrorText, RobotsRules& rules);

}  // namespace bw
