#pragma once

#include <string>

namespace bw::test {

// Runs xmllint on file against one of our schemas in tests/sitemap/ ("sitemap.xsd" or
// "siteindex.xsd"). True when the file is well-formed and valid.
bool ValidatesAgainst(const std::string& file, const std::string& schema);

// How often `needle` occurs in text.
std::size_t CountOccurrences(const std::string& text, const std::string& needle);

}  // namespace bw::test
