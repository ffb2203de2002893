#pragma once

#include <string_view>

namespace bw {

class ProcessingLog;
class RobotsRules;

// What every crawl logs of the robots.txt it read, under the selected stage.

// What a failed robots.txt entry adds to its reason.
inline constexpr std::u16string_view EVERY_PAGE_BLOCKED = u"; every page is blocked";

// Logs the file as read ("OK <stage> <where>"), then once more for each of its Sitemap lines
// ("OK <stage> <where> Sitemap: <address>", the address as one line of the log, LoggedLine).
void LogRobotsRead(ProcessingLog& log, std::u16string_view where, const RobotsRules& rules);

}  // namespace bw
