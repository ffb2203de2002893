#pragma once

#include <string>
#include <vector>

namespace bw::test {

// Compares actual with tests/e2e/expected/<scenario>/<name>. On a difference (or a missing
// expected file) writes actual to <binary dir>/e2e/actual/<scenario>/<name> for review and
// answers false with both paths in why.
[[nodiscard]] bool MatchesExpectedFile(const std::string& scenario, const std::string& name,
                                       const std::string& actual, std::string& why);

// The whole file's bytes; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// The text with the time of every crawl summary ("... in the map; 0:00:01") replaced by "*":
// it depends on the machine.
std::string MaskCrawlTimes(std::string text);

// Every occurrence of folder (a temporary folder of the test) replaced by mark ("<site>").
std::string MaskFolder(std::string text, const std::string& folder, const std::string& mark);

// Every file below folder whose bytes hold text (ASCII), as bytes or as UTF-16: where a secret
// must never have gone.
std::vector<std::string> FilesHolding(const std::string& folder, const std::string& text);

}  // namespace bw::test
