#pragma once

#include <string>

namespace bw::test {

// Compares actual with tests/e2e/expected/<scenario>/<name>. On a difference (or a missing
// expected file) writes actual to <binary dir>/e2e/actual/<scenario>/<name> for review and
// answers false with both paths in why.
[[nodiscard]] bool MatchesExpectedFile(const std::string& scenario, const std::string& name,
                                       const std::string& actual, std::string& why);

// The whole file's bytes; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// The text with every occurrence of from replaced by to (from not empty).
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);

// The text with the value of every "Date:" header line replaced by "*": nginx stamps its
// replies with the time.
std::string MaskReplyDates(std::string text);

}  // namespace bw::test
