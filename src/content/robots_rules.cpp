#include "content/robots_rules.h"

#include <algorithm>

#include "content/utf8_text.h"

namespace bw {
namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

char LowerByte(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerByte(a[i]) != LowerByte(b[i])) return false;
    }
    return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const char lower = LowerByte(c);
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
}

bool IsUnreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

void AppendEscaped(unsigned char c, std::string& out) {
    out += '%';
    out += HEX_DIGITS[c >> 4];
    out += HEX_DIGITS[c & 0x0F];
}

// An octet that goes percent-encoded wherever it stands.
bool MustEscape(unsigned char c) { return c <= 0x20 || c >= 0x7F; }

// The product token of a User-agent value: its letters, '_' and '-' up to the first other
// character ("Brindlewick/2.1" names "Brindlewick").
std::string_view ProductToken(std::string_view value) {
    std::size_t end = 0;
    while (end < value.size()) {
        const char c = LowerByte(value[end]);
        if (!((c >= 'a' && c <= 'z') || c == '_' || c == '-')) break;
        ++end;
    }
    return value.substr(0, end);
}

// The pattern matches the start of path (all of it when anchored), '*' standing for any run.
// Pieces between the stars are placed leftmost one after another, which finds a match
// whenever there is one; a match costs at most one pass over the path per piece.
bool PatternMatches(std::string_view pattern, bool anchored, std::string_view path) {
    std::size_t star = pattern.find('*');
    if (star == std::string_view::npos) {
        return anchored ? path == pattern : path.starts_with(pattern);
    }
    if (!path.starts_with(pattern.substr(0, star))) return false;
    std::size_t at = star;
    std::string_view rest = pattern.substr(star + 1);
    for (;;) {
        star = rest.find('*');
        const std::string_view piece = rest.substr(0, star);
        if (star == std::string_view::npos) {
            if (anchored) return path.size() - at >= piece.size() && path.ends_with(piece);
            return path.find(piece, at) != std::string_view::npos;
        }
        if (!piece.empty()) {
            const std::size_t found = path.find(piece, at);
            if (found == std::string_view::npos) return false;
            at = found + piece.size();
        }
        rest = rest.substr(star + 1);
    }
}

bool Matches(const RobotsRule& rule, std::string_view path) {
    return !rule.pattern.empty() && PatternMatches(rule.pattern, rule.anchored, path);
}

// Reads the file's records into groups as it goes.
class RobotsFileReader {
  public:
    RobotsFileReader(std::string_view productToken, std::vector<RobotsRule>& rules,
                     std::vector<std::string>& sitemaps)
        : productToken(productToken), rules(rules), sitemaps(sitemaps) {}

    void Read(std::string_view content) {
        if (content.starts_with(BYTE_ORDER_MARK)) content.remove_prefix(BYTE_ORDER_MARK.size());
        if (content.size() > RobotsRules::MAX_FILE_BYTES) {
            // The line cut by the limit is not read.
            content = content.substr(0, RobotsRules::MAX_FILE_BYTES);
            const std::size_t lastEnd = content.find_last_of("\r\n");
            content = content.substr(0, lastEnd == std::string_view::npos ? 0 : lastEnd);
        }
        while (!content.empty()) {
            const std::size_t end = content.find_first_of("\r\n");
            ReadLine(content.substr(0, end));
            if (end == std::string_view::npos) break;
            content.remove_prefix(end + 1);
        }
        rules = namesProgram ? std::move(ownRules) : std::move(starRules);
    }

  private:
    void ReadLine(std::string_view line) {
        line = line.substr(0, line.find('#'));
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) return;
        const std::string_view key = Trim(line.substr(0, colon));
        const std::string_view value = Trim(line.substr(colon + 1));
        if (EqualsIgnoringCase(key, "user-agent")) {
            ReadUserAgent(value);
        } else if (EqualsIgnoringCase(key, "allow") || EqualsIgnoringCase(key, "disallow")) {
            ReadRule(key.size() == 5, value);
        } else if (EqualsIgnoringCase(key, "sitemap")) {
            if (!value.empty() && sitemaps.size() < RobotsRules::MAX_SITEMAPS) {
                sitemaps.emplace_back(value);
            }
        }
    }

    void ReadUserAgent(std::string_view value) {
        if (inRules) {
            groupNamesProgram = false;
            groupNamesEveryone = false;
            inRules = false;
        }
        inGroup = true;
        if (value == "*") {
            groupNamesEveryone = true;
        } else if (EqualsIgnoringCase(ProductToken(value), productToken)) {
            groupNamesProgram = true;
            namesProgram = true;
        }
    }

    void ReadRule(bool allow, std::string_view value) {
        if (!inGroup) return;
        inRules = true;
        if (!groupNamesProgram && !groupNamesEveryone) return;
        RobotsRule rule;
        rule.allow = allow;
        rule.text = allow ? "Allow: " : "Disallow: ";
        rule.text += value.substr(0, RobotsRules::MAX_RULE_TEXT_LENGTH - rule.text.size());
        if (!value.empty() && value.back() == '$') {
            rule.anchored = true;
            value.remove_suffix(1);
        }
        NormaliseRobotsPath(value, RobotsText::PATTERN, rule.pattern);
        // A group for the program and for everyone at once keeps its rules for both.
        if (groupNamesProgram && ownRules.size() < RobotsRules::MAX_RULES) ownRules.push_back(rule);
        if (groupNamesEveryone && starRules.size() < RobotsRules::MAX_RULES) {
            starRules.push_back(std::move(rule));
        }
    }

    const std::string_view productToken;
    std::vector<RobotsRule>& rules;
    std::vector<std::string>& sitemaps;
    std::vector<RobotsRule> ownRules;
    std::vector<RobotsRule> starRules;
    bool namesProgram = false;  // some group names the program
    bool inGroup = false;       // a User-agent line has been read
    bool inRules = false;       // the group being read has had a rule
    bool groupNamesProgram = false;
    bool groupNamesEveryone = false;
};

std::size_t MatchLength(const RobotsRule& rule) {
    return rule.pattern.size() + (rule.anchored ? 1 : 0);
}

}  // namespace

void NormaliseRobotsPath(std::string_view path, RobotsText kind, std::string& normalised) {
    normalised.clear();
    const bool escapeWildcards = kind == RobotsText::PATH;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto c = static_cast<unsigned char>(path[i]);
        if (c == '%') {
            const int high = i + 2 < path.size() ? HexValue(path[i + 1]) : -1;
            const int low = high < 0 ? -1 : HexValue(path[i + 2]);
            if (low < 0) {
                AppendEscaped(c, normalised);
                continue;
            }
            const auto decoded = static_cast<unsigned char>(high * 16 + low);
            if (IsUnreserved(decoded)) {
                normalised += static_cast<char>(decoded);
            } else {
                AppendEscaped(decoded, normalised);
            }
            i += 2;
        } else if (MustEscape(c) || (escapeWildcards && (c == '*' || c == '$'))) {
            AppendEscaped(c, normalised);
        } else {
            normalised += static_cast<char>(c);
        }
    }
}

RobotsRules RobotsRules::DisallowAll(std::string_view reason) {
    RobotsRules all;
    RobotsRule rule;
    rule.pattern = "/";
    rule.text = std::string(reason.substr(0, MAX_RULE_TEXT_LENGTH));
    all.rules_.push_back(std::move(rule));
    return all;
}

void RobotsRules::Parse(std::string_view content, std::string_view productToken) {
    rules_.clear();
    sitemaps_.clear();
    RobotsFileReader(productToken, rules_, sitemaps_).Read(content);
    std::stable_sort(rules_.begin(), rules_.end(), [](const RobotsRule& a, const RobotsRule& b) {
        if (MatchLength(a) != MatchLength(b)) return MatchLength(a) > MatchLength(b);
        return a.allow && !b.allow;
    });
}

const RobotsRule* RobotsRules::BlockingRule(std::string_view encodedPath) const {
    if (rules_.empty()) return nullptr;
    std::string path;
    NormaliseRobotsPath(encodedPath, RobotsText::PATH, path);
    if (path == "/robots.txt") return nullptr;
    for (const RobotsRule& rule : rules_) {
        // The first match is the longest, and an Allow comes before a Disallow as long.
        if (Matches(rule, path)) return rule.allow ? nullptr : &rule;
    }
    return nullptr;
}

const RobotsRule* RobotsRules::BlockingRuleForDecodedPath(std::u16string_view decodedPath) const {
    if (rules_.empty()) return nullptr;
    // The escapes the tree keeps ('%', '/', controls, ill-formed bytes) stay escapes; the rest
    // is encoded as the normalisation encodes it.
    return BlockingRule(WideToUtf8(decodedPath));
}

}  // namespace bw
