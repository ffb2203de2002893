#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

// The program's product token, as robots.txt groups name it.
inline constexpr std::string_view ROBOTS_PRODUCT_TOKEN = "Brindlewick";

// One Allow or Disallow line of a robots.txt.
struct RobotsRule {
    bool allow = false;
    bool anchored = false;  // the pattern ended in '$'
    std::string pattern;    // normalised (NormaliseRobotsPath), without the final '$'
    std::string text;       // "Disallow: /private/" as written, cut to MAX_RULE_TEXT_LENGTH
};

// What a robots.txt asks of this program: the rules of the groups for its product token,
// else those of the "*" groups, else none.
//
// Parse reads the file line by line: a line ends at CR, LF or CR LF, '#' starts a comment,
// a record is "key: value" with the key in any letter case and whitespace around both. A group
// is one or more User-agent lines and the rules after them; a User-agent line after a rule
// starts the next group; rules before any User-agent line belong to no group. A group names
// the program when a User-agent value, cut before its first character that is not a letter,
// '_' or '-', equals the product token without regard to letter case; a value of "*" names
// every crawler. All groups that name the program are joined, else all "*" groups. Sitemap
// lines are collected wherever they stand and end no group; other records are ignored. Only
// the first MAX_FILE_BYTES of the file are read, at most MAX_RULES rules kept and
// MAX_SITEMAPS sitemaps, so any file costs bounded time and memory.
//
// A path is allowed unless the rule whose pattern matches it with the most octets is a
// Disallow; an Allow wins a tie; an empty pattern matches nothing; "/robots.txt" is always
// allowed. In a pattern '*' stands for any run of octets and a final '$' for the path's end.
class RobotsRules {
  public:
    static constexpr std::size_t MAX_FILE_BYTES = 500 * 1024;
    static constexpr std::size_t MAX_RULES = 20'000;
    static constexpr std::size_t MAX_SITEMAPS = 1'000;
    static constexpr std::size_t MAX_RULE_TEXT_LENGTH = 300;

    // No rules: everything allowed.
    RobotsRules() = default;
    // Every path disallowed but "/robots.txt" (what a server failure means), shown as the
    // rule text given.
    static RobotsRules DisallowAll(std::string_view reason);

    // Replaces the rules by those of the file's content (UTF-8, a byte-order mark skipped) for
    // the crawler of productToken (letters, '_' and '-').
    void Parse(std::string_view content, std::string_view productToken = ROBOTS_PRODUCT_TOKEN);

    // The rule that decides path: nullptr when the path is allowed (no rule matches, or the
    // deciding rule is an Allow), else the Disallow rule that blocks it. encodedPath: a path
    // as it goes on the wire ("/a%20b.html"), normalised here.
    const RobotsRule* BlockingRule(std::string_view encodedPath) const;
    // The same for a path as the site tree holds it: its escapes decoded but those of '%', '/',
    // controls and ill-formed bytes ("/a b.html", "/100%25.html").
    const RobotsRule* BlockingRuleForDecodedPath(std::u16string_view decodedPath) const;

    // The addresses of the Sitemap lines, in file order.
    const std::vector<std::string>& sitemaps() const { return sitemaps_; }
    // The rules in force, most octets first, an Allow before a Disallow of the same length.
    const std::vector<RobotsRule>& rules() const { return rules_; }

  private:
    std::vector<RobotsRule> rules_;
    std::vector<std::string> sitemaps_;
};

// What NormaliseRobotsPath reads: a rule's pattern, whose '*' and '$' are special, or a path,
// whose '*' and '$' are characters like any other.
enum class RobotsText : std::uint8_t { PATTERN, PATH };

// Text in the one form in which robots.txt patterns and paths compare: %XX of a letter,
// digit, '-', '.', '_' or '~' decoded, every other %XX with upper-case digits, and a '%' that
// starts no %XX, every octet from 0x80 up, controls and the space percent-encoded; a path's
// '*' and '$' percent-encoded too.
void NormaliseRobotsPath(std::string_view text, RobotsText kind, std::string& normalised);

}  // namespace bw
