#pragma once

#include <string>
#include <string_view>

#include "crawl/http_crawl_settings.h"

namespace bw {

// The file that keeps the user's settings between runs: "settings.conf" in
// $XDG_CONFIG_HOME/brindlewick, or in ~/.config/brindlewick when XDG_CONFIG_HOME is unset or
// not an absolute path. Empty when neither that nor HOME names a folder.
[[nodiscard]] std::string UserSettingsFile();

// The settings as text, one "name = value" line each under a comment that says what the file
// is: "connections", "pause_ms" and "verify_certificates" (yes or no).
[[nodiscard]] std::string SettingsText(const HttpCrawlSettings& settings);
// Reads SettingsText's lines: a value that is missing, unreadable or of an unknown name keeps
// its default, and every value is brought into its range (HttpCrawlSettings::Clamped).
[[nodiscard]] HttpCrawlSettings ReadSettingsText(std::string_view text);

// The settings of file; the defaults when it is missing or cannot be read.
[[nodiscard]] HttpCrawlSettings LoadSettings(const std::string& file);
// Writes settings to file, making its folder when missing; the file is replaced in one step,
// so a reader meets the old settings or the new. False when it cannot be written.
[[nodiscard]] bool SaveSettings(const std::string& file, const HttpCrawlSettings& settings);

}  // namespace bw
