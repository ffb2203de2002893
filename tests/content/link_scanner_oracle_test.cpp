#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "content/link_extraction.h"
#include "content/link_tag_reader.h"
#include "link_test_site.h"
#include "literal_link_scanner.h"

namespace bw {
namespace {

using test::LinkTestSite;
using namespace std::string_view_literals;

// Random markup made only of what the old reading and the browsers' read alike: tag names
// followed by a space, double-quoted values that are not empty, hrefs with a path (neither
// empty nor a bare fragment) and commas, '&' or '?' only in their query, rel words with
// "nofollow" first if at all, base hrefs without spaces, every link closed by "</a>" before the
// next and holding no base, no comments or scripts, and '<' in the values of a tags alone.
class AgreedMarkup {
  public:
    explicit AgreedMarkup(std::uint32_t seed) : random(seed) {}

    std::u16string Page() {
        std::u16string page;
        const unsigned pieces = Below(30);
        for (unsigned i = 0; i < pieces; ++i) {
            switch (Below(4)) {
                case 0:
                    page += Link();
                    break;
                case 1:
                    page += Text();
                    break;
                case 2:
                    page += OtherElement();
                    break;
                default:
                    page += Below(4) == 0 ? Base() : Link();
                    break;
            }
        }
        return page;
    }

  private:
    unsigned Below(unsigned n) { return static_cast<unsigned>(random() % n); }

    template <std::size_t N>
    std::u16string_view Pick(const std::u16string_view (&choices)[N]) {
        return choices[Below(N)];
    }

    // The name in a random mixture of letter cases.
    std::u16string AnyCase(std::u16string_view name) {
        std::u16string out(name);
        for (char16_t& c : out) {
            if (c >= u'a' && c <= u'z' && Below(3) == 0) c = static_cast<char16_t>(c - 32);
        }
        return out;
    }

    std::u16string Spaces() { return std::u16string(1 + Below(2), u' '); }

    std::u16string Text() {
        constexpr std::u16string_view UNITS = u"ab XY09.,;:!?=\"'/>&#%-\t\n\u00e9";
        std::u16string text;
        for (unsigned n = Below(12); n > 0; --n) text += UNITS[Below(UNITS.size())];
        return text;
    }

    std::u16string Segment() {
        constexpr std::u16string_view UNITS = u"abcxyzAZ09._~- ";
        if (Below(60) == 0) return std::u16string(1100, u'x');  // beyond the token limit
        std::u16string segment(1, u'p');
        for (unsigned n = Below(6); n > 0; --n) {
            if (Below(8) == 0) {
                segment += Pick({u"%41", u"%C3%A9", u"%2F", u"%20"});
            } else {
                segment += UNITS[Below(UNITS.size())];
            }
        }
        return segment;
    }

    // Spaces around an href are not read, nor do they count towards the token limit in the
    // old reading: they are left out of long ones.
    std::u16string Href() {
        if (Below(8) == 0)
            return std::u16string(Pick({u"known.html", u"page.html#x", u"/b/x.html"}));
        std::u16string href = std::u16string(
            Pick({u"", u"/", u"../", u"sub/", u"http://www.example.test/",
                  u"HTTP://WWW.Example.TEST/", u"//www.example.test/", u"http://elsewhere.test/",
                  u"https://www.example.test/d/", u"mailto:someone@"}));
        href += Segment();
        href += Pick({u".html", u".htm", u".php", u"/", u".pdf", u""});
        if (Below(4) == 0) {
            constexpr std::u16string_view QUERY = u"ab=&;,#% ?";
            href += u'?';
            for (unsigned n = Below(8); n > 0; --n) href += QUERY[Below(QUERY.size())];
        } else if (Below(4) == 0) {
            href += u"#part";
        }
        if (href.size() < MAX_LINK_TOKEN_LENGTH && Below(5) == 0) href = u" " + href + u" ";
        return href;
    }

    // A value of an attribute that carries no link; inside an a tag it may hold a '<', which
    // the old reading passed over there and nowhere else.
    std::u16string OtherValue(bool inLink) {
        const std::u16string_view units = inLink ? u"ab 09_-./:?=%<"sv : u"ab 09_-./:?=%>"sv;
        std::u16string value(1, u'v');
        for (unsigned n = Below(8); n > 0; --n) value += units[Below(units.size())];
        return value;
    }

    std::u16string LinkAttribute() {
        switch (Below(4)) {
            case 0:
                return AnyCase(u"rel") + u"=\"" +
                       std::u16string(
                           Pick({u"nofollow", u"NoFollow", u"external", u"noopener", u"nofollowed",
                                 u"nofollow noopener", u"external noopener"})) +
                       u"\"";
            case 1:
                return AnyCase(Pick({u"class", u"id", u"title", u"target", u"data-href"})) +
                       u"=\"" + OtherValue(true) + u"\"";
            default:
                return AnyCase(u"href") + u"=\"" + Href() + u"\"";
        }
    }

    std::u16string Link() {
        std::u16string link = u"<" + AnyCase(u"a");
        for (unsigned n = 1 + Below(3); n > 0; --n) link += Spaces() + LinkAttribute();
        link += u">";
        for (unsigned n = Below(3); n > 0; --n) link += Below(2) == 0 ? Text() : OtherElement();
        return link + u"</" + AnyCase(u"a") + u">";
    }

    std::u16string Base() {
        std::u16string base = u"<" + AnyCase(u"base");
        if (Below(3) == 0) base += Spaces() + u"target=\"_top\"";
        if (Below(5) != 0) {
            base += Spaces() + AnyCase(u"href") + u"=\"" +
                    std::u16string(Pick({u"/b/", u"../c/", u"sub/", u"http://www.example.test/x/",
                                         u"http://elsewhere.test/"})) +
                    u"\"";
        }
        return base + u">";
    }

    std::u16string OtherElement() {
        const std::u16string name =
            AnyCase(Pick({u"p", u"div", u"img", u"span", u"link", u"abbr", u"b"}));
        switch (Below(4)) {
            case 0:
                return u"</" + name + u">";
            case 1:
                return u"<" + name + u">";
            case 2:
                return u"<" + name + u" " + AnyCase(Pick({u"href", u"src", u"alt"})) + u"=\"" +
                       OtherValue(false) + u"\">";
            default:
                return u"<" + name + u" width=5 " + AnyCase(u"href") + u"=/x.html/>";
        }
    }

    std::mt19937 random;
};

// What a scan left in the tree and on the page.
struct Outcome {
    std::vector<std::u16string> pages;
    std::int32_t inner = 0;
    std::int32_t innerNofollow = 0;
    std::int32_t outer = 0;
    std::int32_t outerNofollow = 0;
    std::uint32_t repeated = 0;
    std::uint32_t repeatedNofollow = 0;

    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* out) {
    for (const std::u16string& page : outcome.pages) *out << test::Narrow(page) << "\n";
    *out << "inner " << outcome.inner << " (nofollow " << outcome.innerNofollow << "), outer "
         << outcome.outer << " (nofollow " << outcome.outerNofollow << "), repeated "
         << outcome.repeated << " (nofollow " << outcome.repeatedNofollow << ")";
}

template <typename Extract>
Outcome Read(std::u16string_view html, LinkMode mode, Extract extract) {
    LinkTestSite site;
    site.File(u"www.example.test/dir/known.html", AddressOrigin::FROM_LINK);
    site.File(u"www.example.test/b/x.html", AddressOrigin::FROM_LINK);
    // FILE_LINKS reads a start page, as page 0.
    const std::uint32_t page = mode == LinkMode::COUNT_LINKS ? site.page : 0;
    extract(site.Targets(), page, site.pageAddress, html, mode);
    const PageInfo& info = site.Info();
    return {site.OtherPages(),
            info.innerLinks,
            info.innerNofollowLinks,
            info.outerLinks,
            info.outerNofollowLinks,
            site.scan.repeatedInnerCount,
            site.scan.repeatedInnerNofollowCount};
}

TEST(LinkScannerOracleTest, FilesAndCountsAsTheOldReadingWhereBothAgree) {
    AgreedMarkup markup(20260611);
    std::size_t pagesFiled = 0;
    std::size_t nofollowCounted = 0;
    for (int round = 0; round < 3000; ++round) {
        const std::u16string html = markup.Page();
        for (const LinkMode mode : {LinkMode::COUNT_LINKS, LinkMode::FILE_LINKS}) {
            const Outcome scanned = Read(html, mode, [](auto... args) { ExtractLinks(args...); });
            const Outcome literal =
                Read(html, mode, [](auto... args) { test::LiteralExtractLinks(args...); });
            ASSERT_EQ(scanned, literal) << test::Narrow(html);
            pagesFiled += scanned.pages.size();
            nofollowCounted += static_cast<std::size_t>(scanned.innerNofollow) +
                               static_cast<std::size_t>(scanned.outerNofollow);
        }
    }
    // The markup reaches what matters: many pages filed, nofollow links among them.
    EXPECT_GT(pagesFiled, 10000u);
    EXPECT_GT(nofollowCounted, 500u);
}

}  // namespace
}  // namespace bw
