#include "content/reply_directives.h"

#include <algorithm>
#include <array>

#include "content/ascii_text.h"
#include "content/page_directives.h"
#include "content/robots_rules.h"
#include "content/utf8_text.h"

namespace bw {
namespace {

using namespace std::string_view_literals;

// Directives whose value follows a ':' and may be mistaken for a crawler's name.
constexpr std::array<std::u16string_view, 4> VALUED_DIRECTIVES = {
    u"max-snippet"sv, u"max-image-preview"sv, u"max-video-preview"sv, u"unavailable_after"sv};

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

bool IsCrawlerName(std::u16string_view name) {
    if (name.empty()) return false;
    for (const char16_t c : name) {
        if (IsAsciiWhitespace(c) || c == u',') return false;
    }
    for (const std::u16string_view directive : VALUED_DIRECTIVES) {
        if (EqualsNoCase(name, directive)) return false;
    }
    return true;
}

// Reads Link values one link at a time: "<target>" and its ";"-separated parameters, the links
// separated by ','; quoted strings may hold either.
class LinkValueReader {
  public:
    explicit LinkValueReader(std::u16string_view value) : value(value) {}

    // The next link's target and whether its rel holds "canonical". False at the end.
    bool Next(std::u16string_view& target, bool& canonical) {
        SkipOver(u" \t,");
        if (at >= value.size()) return false;
        canonical = false;
        target = {};
        if (value[at] == u'<') {
            const std::size_t close = value.find(u'>', at + 1);
            if (close == std::u16string_view::npos) return false;
            target = value.substr(at + 1, close - at - 1);
            at = close + 1;
        }
        // The parameters, up to the ',' that ends the link.
        while (at < value.size() && value[at] != u',') {
            if (value[at] != u';') {
                ++at;
                continue;
            }
            ++at;
            SkipOver(u" \t");
            const std::size_t nameStart = at;
            while (at < value.size() && value[at] != u'=' && value[at] != u';' &&
                   value[at] != u',' && !IsAsciiWhitespace(value[at])) {
                ++at;
            }
            const std::u16string_view name = value.substr(nameStart, at - nameStart);
            SkipOver(u" \t");
            if (at >= value.size() || value[at] != u'=') continue;
            ++at;
            SkipOver(u" \t");
            const std::u16string_view parameter = ReadParameterValue();
            if (EqualsNoCase(name, u"rel") && HoldsWord(parameter, u"canonical")) canonical = true;
        }
        return true;
    }

  private:
    void SkipOver(std::u16string_view characters) {
        while (at < value.size() && characters.find(value[at]) != std::u16string_view::npos) ++at;
    }

    std::u16string_view ReadParameterValue() {
        if (at < value.size() && value[at] == u'"') {
            const std::size_t close = value.find(u'"', at + 1);
            const std::size_t end = close == std::u16string_view::npos ? value.size() : close;
            const std::u16string_view quoted = value.substr(at + 1, end - at - 1);
            at = std::min(value.size(), end + 1);
            return quoted;
        }
        const std::size_t start = at;
        while (at < value.size() && value[at] != u';' && value[at] != u',') ++at;
        return TrimAsciiWhitespace(value.substr(start, at - start));
    }

    static bool HoldsWord(std::u16string_view words, std::u16string_view word) {
        std::size_t i = 0;
        while (i < words.size()) {
            while (i < words.size() && IsAsciiWhitespace(words[i])) ++i;
            const std::size_t start = i;
            while (i < words.size() && !IsAsciiWhitespace(words[i])) ++i;
            if (EqualsNoCase(words.substr(start, i - start), word)) return true;
        }
        return false;
    }

    std::u16string_view value;
    std::size_t at = 0;
};

}  // namespace

void ReadRobotsTag(std::string_view value, ReplyDirectives& directives) {
    const std::u16string text = Utf8ToWide(value);
    std::u16string_view words = text;
    const std::size_t colon = words.find(u':');
    if (colon != std::u16string_view::npos) {
        const std::u16string_view name = TrimAsciiWhitespace(words.substr(0, colon));
        if (IsCrawlerName(name)) {
            if (!EqualsNoCase(name, Utf8ToWide(ROBOTS_PRODUCT_TOKEN))) return;
            words.remove_prefix(colon + 1);
        }
    }
    PageDirectives read;
    ReadRobotsDirectives(words, read);
    directives.noindex = directives.noindex || read.noindex;
    directives.nofollow = directives.nofollow || read.nofollow;
}

void ReadLinkHeader(std::string_view value, ReplyDirectives& directives) {
    const std::u16string text = Utf8ToWide(value);
    LinkValueReader reader(text);
    std::u16string_view target;
    bool canonical = false;
    while (reader.Next(target, canonical)) {
        target = TrimAsciiWhitespace(target);
        if (canonical && !target.empty()) directives.canonicalHrefs.emplace_back(target);
    }
}

ReplyDirectives ReadReplyDirectives(const HttpResponse& response) {
    ReplyDirectives directives;
    for (const std::string& value : response.robotsTags) ReadRobotsTag(value, directives);
    for (const std::string& value : response.links) ReadLinkHeader(value, directives);
    return directives;
}

}  // namespace bw
