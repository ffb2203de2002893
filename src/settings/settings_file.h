#pragma once

#include <string>
#include <string_view>

#include "settings/crawl_options.h"

namespace bw {

// The file that keeps the user's settings between runs: "settings.conf" in
// $XDG_CONFIG_HOME/brindlewick, or in ~/.config/brindlewick when XDG_CONFIG_HOME is unset or
// not an absolute path. Empty when neither that nor HOME names a folder.
[[nodiscard]] std::string UserSettingsFile();

// The options as text, one "name = value" line each under a comment that says what the file
// is: "connections", "pause_ms", "verify_certificates", "obey_robots_txt" and
// "index_file_as_directory" (yes or no), then one "exclusion_rule" line per rule, in order:
// its action ("do-not-crawl" or "leave-out-of-map"), its syntax ("pattern" or "regex") and its
// pattern, apart by single spaces ("exclusion_rule = do-not-crawl pattern /private/**"). A rule
// whose pattern holds a control character, which no rule can use, is not written.
[[nodiscard]] std::string SettingsText(const CrawlOptions& options);
// Reads SettingsText's lines: a value that is missing, unreadable or of an unknown name keeps
// its default, and every HTTP value is brought into its range (HttpCrawlSettings::Clamped); an
// exclusion rule line that does not read as one (or holds a control character) is skipped. Whether
// a rule's pattern can be used is for the crawl to tell.
[[nodiscard]] CrawlOptions ReadSettingsText(std::string_view text);

// The options of file; the defaults when it is missing or cannot be read.
[[nodiscard]] CrawlOptions LoadSettings(const std::string& file);
// Writes options to file, making its folder when missing; the file is replaced in one step,
// so a reader meets the old options or the new. False when it cannot be written.
[[nodiscard]] bool SaveSettings(const std::string& file, const CrawlOptions& options);

}  // namespace bw
