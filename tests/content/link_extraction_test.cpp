#include "content/link_extraction.h"

#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "link_test_site.h"

namespace bw {
namespace {

using test::LinkTestSite;
using test::Narrow;

constexpr char16_t SITE[] = u"http://www.example.test";

struct Counts {
    std::int32_t inner = 0;
    std::int32_t innerNofollow = 0;
    std::int32_t outer = 0;
    std::int32_t outerNofollow = 0;
    std::uint32_t repeated = 0;
    std::uint32_t repeatedNofollow = 0;
};

struct LinkCase {
    const char* what;
    std::u16string html;
    std::vector<std::u16string> pages;  // paths of the pages filed besides /dir/page.html
    Counts counts;
};

// Reads html as the page http://www.example.test/dir/page.html in COUNT_LINKS mode, with the
// Internet session closed (directory links are not resolved).
void ExpectLinks(const LinkCase& c) {
    LinkTestSite site;
    ExtractLinks(site.Targets(), site.page, site.pageAddress, c.html, LinkMode::COUNT_LINKS);
    std::vector<std::u16string> expected;
    for (const std::u16string& path : c.pages) expected.push_back(SITE + path);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(site.OtherPages(), expected) << c.what;
    const PageInfo& info = site.Info();
    EXPECT_EQ(info.innerLinks, c.counts.inner) << c.what;
    EXPECT_EQ(info.innerNofollowLinks, c.counts.innerNofollow) << c.what;
    EXPECT_EQ(info.outerLinks, c.counts.outer) << c.what;
    EXPECT_EQ(info.outerNofollowLinks, c.counts.outerNofollow) << c.what;
    EXPECT_EQ(site.scan.repeatedInnerCount, c.counts.repeated) << c.what;
    EXPECT_EQ(site.scan.repeatedInnerNofollowCount, c.counts.repeatedNofollow) << c.what;
}

TEST(ExtractLinksTest, ElementsAttributesAndEndTags) {
    const LinkCase cases[] = {
        {"double-quoted href", u"<a href=\"/docs/a.html\">A</a>", {u"/docs/a.html"}, {.inner = 1}},
        {"the same link twice",
         u"<a href=\"/a.html\">1</a> <a href=\"/a.html\">2</a>",
         {u"/a.html"},
         {.inner = 1, .repeated = 1}},
        {"capitals keep the value's case",
         u"<A HREF=\"/Docs/A.html\">A</A>",
         {u"/Docs/A.html"},
         {.inner = 1}},
        {"other elements and attributes between",
         u"<p class=\"x\"><a id=\"n\" class=\"btn main\" href=\"/b.html\"><img src=\"i.png\"> "
         u"<b>B</b></a></p>",
         {u"/b.html"},
         {.inner = 1}},
        {"an a element without href adds nothing",
         u"<a href=\"/one.html\">1</a><a name=\"x\">2</a>",
         {u"/one.html"},
         {.inner = 1}},
        {"unquoted href closed by '>'", u"<a href=/u.html>U</a>", {u"/u.html"}, {.inner = 1}},
        {"unquoted href and rel",
         u"<a rel=nofollow href=/v.html>V</a>",
         {u"/v.html"},
         {.innerNofollow = 1}},
        {"a base element with its own attributes",
         u"<base target=\"_top blank\" href=\"/b/\"><a href=\"x.html\">X</a>",
         {u"/b/x.html"},
         {.inner = 1}},
        {"an overlong href is cut and the next link still read",
         u"<a href=\"/" + std::u16string(3000, u'x') + u".html\">L</a><a href=\"/ok.html\">O</a>",
         {u"/ok.html"},
         {.inner = 1}},
    };
    for (const LinkCase& c : cases) ExpectLinks(c);
}

TEST(ExtractLinksTest, WhitespaceAndSlashesSeparateNamesAndAttributes) {
    const LinkCase cases[] = {
        {"tab after the element name", u"<a\thref=\"/t.html\">T</a>", {u"/t.html"}, {.inner = 1}},
        {"line feed after the element name",
         u"<a\nhref=\"/n.html\">N</a>",
         {u"/n.html"},
         {.inner = 1}},
        {"form feed after the element name",
         u"<a\fhref=\"/f.html\">F</a>",
         {u"/f.html"},
         {.inner = 1}},
        {"carriage return and line feed between attributes",
         u"<a class=\"x\"\r\nhref=\"/c.html\">C</a>",
         {u"/c.html"},
         {.inner = 1}},
        {"a vertical tab separates nothing", u"<a\vhref=\"/v.html\">V</a>", {}, {}},
        {"whitespace around '='", u"<a href =\n\"/s.html\">S</a>", {u"/s.html"}, {.inner = 1}},
        {"an attribute without a value before href",
         u"<a download href=\"/d.html\">D</a>",
         {u"/d.html"},
         {.inner = 1}},
        {"'/' between attributes",
         u"<a/href=\"/s.html\"/>S</a><a rel=\"nofollow\"/href=/r.html>R</a>",
         {u"/r.html", u"/s.html"},
         {.inner = 1, .innerNofollow = 1}},
        {"no whitespace after a quoted value",
         u"<a class=\"x\"href=\"/q.html\">Q</a>",
         {u"/q.html"},
         {.inner = 1}},
        {"end tags with whitespace before '>'",
         u"<a href=\"/e.html\">E</a ><a href=\"/f.html\">F</a\n>",
         {u"/e.html", u"/f.html"},
         {.inner = 2}},
        {"start tags without their end tags",
         u"<a href=\"/1.html\">1<a href=\"/2.html\">2",
         {u"/1.html", u"/2.html"},
         {.inner = 2}},
        {"a tag the text ends in", u"<a href=\"/x.html\"", {}, {}},
        {"a '<' that starts no tag",
         u"1 < 2 <a href=\"/l.html\">L</a>< a href=\"/no.html\">N</a>",
         {u"/l.html"},
         {.inner = 1}},
    };
    for (const LinkCase& c : cases) ExpectLinks(c);
}

TEST(ExtractLinksTest, QuotedAndUnquotedValues) {
    const LinkCase cases[] = {
        {"single quotes", u"<a href='/q.html'>Q</a>", {u"/q.html"}, {.inner = 1}},
        {"quotes of the other kind inside",
         u"<a title='say \"hi\"' href=\"/it's.html\">I</a>",
         {u"/it's.html"},
         {.inner = 1}},
        {"'>', '<' and '=' inside quotes",
         u"<a title=\"a > b < c\" href=\"/x=1.html\">X</a>",
         {u"/x=1.html"},
         {.inner = 1}},
        {"unquoted, ended by a space",
         u"<a href=/u.html title=x>U</a>",
         {u"/u.html"},
         {.inner = 1}},
        {"unquoted, ended by a tab", u"<a href=/t.html\tclass=y>T</a>", {u"/t.html"}, {.inner = 1}},
        {"unquoted, holding a quote", u"<a href=/o'k.html>K</a>", {u"/o'k.html"}, {.inner = 1}},
        {"markup inside another element's value is no tag",
         u"<img alt='<a href=\"/no.html\">'><p title=\"<a href=/no2.html>\">",
         {},
         {}},
        {"the last of two hrefs",
         u"<a href=\"/first.html\" href=\"/last.html\">L</a>",
         {u"/last.html"},
         {.inner = 1}},
    };
    for (const LinkCase& c : cases) ExpectLinks(c);
}

TEST(ExtractLinksTest, CommentsScriptsAndStylesHoldNoLinks) {
    const LinkCase cases[] = {
        {"a comment",
         u"<!-- <a href=\"/no.html\">N</a> --><a href=\"/yes.html\">Y</a>",
         {u"/yes.html"},
         {.inner = 1}},
        {"'>' and '--' inside a comment, closed by '--!>'",
         u"<!-- > -- <a href=\"/no.html\"> --!><a href=\"/yes.html\">Y</a>",
         {u"/yes.html"},
         {.inner = 1}},
        {"empty comments",
         u"<!--><a href=\"/1.html\">1</a><!---><a href=\"/2.html\">2</a>",
         {u"/1.html", u"/2.html"},
         {.inner = 2}},
        {"a comment the text ends in", u"<!-- <a href=\"/no.html\">N</a> -", {}, {}},
        {"declarations and processing instructions end at '>'",
         u"<!DOCTYPE html><?xml version=\"1.0\"?><![CDATA[x]]><a href=\"/yes.html\">Y</a>",
         {u"/yes.html"},
         {.inner = 1}},
        {"script",
         u"<script>document.write('<a href=\"/no.html\">')</script><a href=\"/yes.html\">Y</a>",
         {u"/yes.html"},
         {.inner = 1}},
        {"a '</' in a script that does not end it",
         u"<script type=\"text/javascript\">if (a </b) x = '</scripts><a href=\"/no.html\">';"
         u"</script><a href=/yes.html>Y</a>",
         {u"/yes.html"},
         {.inner = 1}},
        {"the end tag in capitals, with whitespace and attributes",
         u"<SCRIPT>'<a href=\"/no.html\">'</SCRIPT\nid=\"x>y\"><a href=\"/yes.html\">Y</a>",
         {u"/yes.html"},
         {.inner = 1}},
        {"a self-closed script start tag still opens its contents",
         u"<script src=\"s.js\"/><a href=\"/no.html\">N</a></script><a href=\"/yes.html\">Y</a>",
         {u"/yes.html"},
         {.inner = 1}},
        {"a comment opened inside a script",
         u"<script><!-- </script><a href=\"/yes.html\">Y</a>",
         {u"/yes.html"},
         {.inner = 1}},
        {"style",
         u"<style>a[title=\"<a href='/no.html'>\"] {}</StylE><a href=\"/yes.html\">Y</a>",
         {u"/yes.html"},
         {.inner = 1}},
        {"other elements' names that begin alike",
         u"<scripts><styles><a href=\"/yes.html\">Y</a>",
         {u"/yes.html"},
         {.inner = 1}},
    };
    for (const LinkCase& c : cases) ExpectLinks(c);
}

TEST(ExtractLinksTest, AreaElementsAndLinksToThePageItself) {
    const LinkCase cases[] = {
        {"area",
         u"<map><area shape=\"rect\" href=\"/ar.html\"></map>",
         {u"/ar.html"},
         {.inner = 1}},
        {"area in capitals, nofollow",
         u"<AREA REL=\"nofollow\" HREF=\"http://elsewhere.test/\">",
         {},
         {.outerNofollow = 1}},
        {"areas is no area", u"<areas href=\"/no.html\">", {}, {}},
        {"an empty href", u"<a href=\"\">E</a>", {}, {.repeated = 1}},
        {"hrefs without values", u"<a href>E</a><area href=>", {}, {.repeated = 2}},
        {"whitespace only", u"<a href=\" \t\">S</a>", {}, {.repeated = 1}},
        {"a bare fragment with spaces, nofollow",
         u"<a rel=\"nofollow\" href=\" #top \">T</a>",
         {},
         {.repeatedNofollow = 1}},
        {"under a base element, still the page itself",
         u"<base href=\"/other/\"><a href=\"#top\">T</a><a href=\"\">E</a>",
         {},
         {.repeated = 2}},
        {"a fragment written as a reference", u"<a href=\"&#35;top\">T</a>", {}, {.repeated = 1}},
    };
    for (const LinkCase& c : cases) ExpectLinks(c);
}

TEST(ExtractLinksTest, CharacterReferencesInValuesAreDecoded) {
    const LinkCase cases[] = {
        {"&amp;", u"<a href=\"/a&amp;b.html\">A</a>", {u"/a&b.html"}, {.inner = 1}},
        {"numeric, decimal and hexadecimal",
         u"<a href=\"/c&#38;d.html\">C</a><a href='/e&#x26;f.html'>E</a>",
         {u"/c&d.html", u"/e&f.html"},
         {.inner = 2}},
        {"in an unquoted value", u"<a href=/g&amp;h.html>G</a>", {u"/g&h.html"}, {.inner = 1}},
        {"a reference that makes a path",
         u"<a href=\"sub&#47;i.html\">I</a>",
         {u"/dir/sub/i.html"},
         {.inner = 1}},
        {"a '&' of no reference stays",
         u"<a href=\"/terms&conditions.html\">T</a>",
         {u"/terms&conditions.html"},
         {.inner = 1}},
        {"a decoded '?' opens the query",
         u"<a href=\"/q.html&#63;x=1\">Q</a>",
         {u"/q.html"},
         {.inner = 1}},
        {"in rel",
         u"<a rel=\"&#110;ofollow\" href=\"/r.html\">R</a>",
         {u"/r.html"},
         {.innerNofollow = 1}},
        {"in a base element's href",
         u"<BaSe HrEf=\"/b&amp;c/\"><a href=\"p.html\">P</a>",
         {u"/b&c/p.html"},
         {.inner = 1}},
    };
    for (const LinkCase& c : cases) ExpectLinks(c);
}

TEST(ExtractLinksTest, RelativeFormsResolveAgainstThePage) {
    const LinkCase cases[] = {
        {"same directory", u"<a href=\"a.html\">A</a>", {u"/dir/a.html"}, {.inner = 1}},
        {"parent directory", u"<a href=\"../b.html\">B</a>", {u"/b.html"}, {.inner = 1}},
        {"sub-directory", u"<a href=\"sub/c.html\">C</a>", {u"/dir/sub/c.html"}, {.inner = 1}},
        {"dot segments", u"<a href=\"./x/../d.html\">D</a>", {u"/dir/d.html"}, {.inner = 1}},
        {"network-path to the site",
         u"<a href=\"//www.example.test/n.html\">N</a>",
         {u"/n.html"},
         {.inner = 1}},
        {"https to the site",
         u"<a href=\"https://www.example.test/x.html\">X</a>",
         {u"/x.html"},
         {.inner = 1}},
        {"the site's host in capitals",
         u"<a href=\"http://WWW.Example.TEST/y.html\">Y</a>",
         {u"/y.html"},
         {.inner = 1}},
        {"a relative href that starts with http",
         u"<a href=\"httpd.html\">H</a>",
         {u"/dir/httpd.html"},
         {.inner = 1}},
        {"base element, absolute",
         u"<base href=\"http://www.example.test/other/\"><a href=\"p.html\">P</a>",
         {u"/other/p.html"},
         {.inner = 1}},
        {"base element, itself relative",
         u"<base href=\"../base/\"><a href=\"p.html\">P</a>",
         {u"/base/p.html"},
         {.inner = 1}},
        {"a later base replaces the earlier",
         u"<base href=\"/one/\"><base href=\"/two/\"><a href=\"p.html\">P</a>",
         {u"/two/p.html"},
         {.inner = 1}},
        {"a base on another host makes the link outer",
         u"<base href=\"http://elsewhere.test/\"><a href=\"p.html\">P</a>",
         {},
         {.outer = 1}},
    };
    for (const LinkCase& c : cases) ExpectLinks(c);
}

TEST(ExtractLinksTest, FragmentsQueriesEscapesAndCommas) {
    const LinkCase cases[] = {
        {"fragment dropped", u"<a href=\"/a.html#top\">A</a>", {u"/a.html"}, {.inner = 1}},
        {"a bare fragment is the page itself", u"<a href=\"#top\">T</a>", {}, {.repeated = 1}},
        {"query dropped", u"<a href=\"/q.html?x=1&amp;y=2\">Q</a>", {u"/q.html"}, {.inner = 1}},
        {"query with spaces and a following attribute",
         u"<a href=\"/q.html?x=a b\" title=\"t\">Q</a>",
         {u"/q.html"},
         {.inner = 1}},
        {"%20 becomes a space", u"<a href=\"/a%20b.html\">S</a>", {u"/a b.html"}, {.inner = 1}},
        {"UTF-8 escapes become characters",
         u"<a href=\"/caf%C3%A9.html\">C</a>",
         {u"/caf\u00e9.html"},
         {.inner = 1}},
        {"an escaped slash stays",
         u"<a href=\"/a%2Fb.html\">S</a>",
         {u"/a%2Fb.html"},
         {.inner = 1}},
        {"a comma is an address character",
         u"<a href=\"/a,b.html\">C</a>",
         {u"/a,b.html"},
         {.inner = 1}},
    };
    for (const LinkCase& c : cases) ExpectLinks(c);
}

TEST(ExtractLinksTest, NofollowWordsAndOuterLinks) {
    const LinkCase cases[] = {
        {"rel nofollow",
         u"<a rel=\"nofollow\" href=\"/a.html\">A</a>",
         {u"/a.html"},
         {.innerNofollow = 1}},
        {"rel NOFOLLOW in capitals",
         u"<a href=\"/a.html\" REL=\"NoFollow\">A</a>",
         {u"/a.html"},
         {.innerNofollow = 1}},
        {"first of two words",
         u"<a rel=\"nofollow noopener\" href=\"/a.html\">A</a>",
         {u"/a.html"},
         {.innerNofollow = 1}},
        {"the second of two words",
         u"<a rel=\"external nofollow\" href=\"/a.html\">A</a>",
         {u"/a.html"},
         {.innerNofollow = 1}},
        {"words separated by tabs and line breaks",
         u"<a rel=\"external\t\r\nNOFOLLOW\" href=\"/a.html\">A</a>",
         {u"/a.html"},
         {.innerNofollow = 1}},
        {"a comma separates no words",
         u"<a rel=\"external,nofollow\" href=\"/a.html\">A</a>",
         {u"/a.html"},
         {.inner = 1}},
        {"words that only contain nofollow",
         u"<a rel=\"nofollowed no-follow\" href=\"/a.html\">A</a>",
         {u"/a.html"},
         {.inner = 1}},
        {"words before href do not swallow it",
         u"<a rel=\"noopener noreferrer\" href=\"/r.html\">R</a>",
         {u"/r.html"},
         {.inner = 1}},
        {"the flag ends with its element",
         u"<a rel=\"nofollow\" href=\"/a.html\">A</a><a href=\"/b.html\">B</a>",
         {u"/a.html", u"/b.html"},
         {.inner = 1, .innerNofollow = 1}},
        {"repeated nofollow",
         u"<a href=\"/a.html\">A</a><a rel=\"nofollow\" href=\"/a.html\">A</a>",
         {u"/a.html"},
         {.inner = 1, .repeatedNofollow = 1}},
        {"outer link", u"<a href=\"http://elsewhere.test/x.html\">X</a>", {}, {.outer = 1}},
        {"outer nofollow",
         u"<a rel=\"nofollow\" href=\"http://elsewhere.test/x.html\">X</a>",
         {},
         {.outerNofollow = 1}},
        {"every outer occurrence counts",
         u"<a href=\"http://elsewhere.test/\">1</a><a href=\"http://elsewhere.test/\">2</a>",
         {},
         {.outer = 2}},
        {"a host of three characters is dropped", u"<a href=\"http://a.b/x.html\">X</a>", {}, {}},
    };
    for (const LinkCase& c : cases) ExpectLinks(c);
}

TEST(ExtractLinksTest, OtherSchemesAreNeitherFiledNorCounted) {
    const LinkCase cases[] = {
        {"mailto", u"<a href=\"mailto:someone@www.example.test\">M</a>", {}, {}},
        {"javascript", u"<a href=\"javascript:go('/x.html')\">J</a>", {}, {}},
        {"ftp to the site's host", u"<a href=\"ftp://www.example.test/f.html\">F</a>", {}, {}},
        {"tel", u"<a href=\"tel:+100\">T</a>", {}, {}},
    };
    for (const LinkCase& c : cases) ExpectLinks(c);
}

TEST(ExtractLinksTest, FileLinksModeFilesInnerLinksAndCountsNothing) {
    LinkTestSite site(u"www.example.test", u"/index.html");
    site.File(u"www.example.test/known.html", AddressOrigin::FROM_LINK);
    const std::u16string html =
        u"<a href=\"a.html\">A</a><a href=\"/known.html\">K</a>"
        u"<a rel=\"nofollow\" href=\"sub/b.html\">B</a><a href=\"http://elsewhere.test/\">O</a>"
        u"<a href=\"/docs/\">D</a><a href=\"\">S</a><a href=\"#top\">T</a>";
    // The start page read before the tree knew it; links to it file nothing: page 0, the fetched
    // address as base.
    ExtractLinks(site.Targets(), 0, u"http://www.example.test/start/page.html", html,
                 LinkMode::FILE_LINKS);
    const std::vector<std::u16string> expected = {u"http://www.example.test/known.html",
                                                  u"http://www.example.test/start/a.html",
                                                  u"http://www.example.test/start/sub/b.html"};
    EXPECT_EQ(site.OtherPages(), expected);
    const PageInfo& info = site.Info();
    EXPECT_EQ(info.innerLinks + info.innerNofollowLinks + info.outerLinks + info.outerNofollowLinks,
              0);
    EXPECT_EQ(site.scan.repeatedInnerCount, 0u);
    EXPECT_EQ(site.view.Cell(ProgressCell::INNER_SITE), u"");
    EXPECT_EQ(site.view.Cell(ProgressCell::OUTER_SITE), u"0");
    EXPECT_EQ(site.figures.SiteTotal(), 0u);
}

TEST(ExtractLinksTest, ListingCrawlsSpendTheAllowanceBeforeCountingRepeats) {
    const std::u16string html =
        u"<a href=\"/k1.html\">1</a><a href=\"/k2.html\">2</a><a href=\"/k1.html\">3</a>"
        u"<a rel=\"nofollow\" href=\"/k2.html\">4</a>";
    struct Case {
        bool listing;  // a crawl that lists its pages hands an allowance
        std::uint32_t allowance;
        std::uint32_t repeated;
        std::uint32_t allowanceLeft;
    };
    const Case cases[] = {
        {true, 2, 1, 0},
        {true, 5, 0, 2},
        {true, 0, 3, 0},
        {false, 2, 3, 2},  // a crawl without an allowance counts every repeat
    };
    for (const Case& c : cases) {
        LinkTestSite site;
        site.File(u"www.example.test/k1.html", AddressOrigin::FROM_LINK);
        site.File(u"www.example.test/k2.html", AddressOrigin::FROM_LINK);
        std::uint32_t allowance = c.allowance;
        LinkTargets targets = site.Targets();
        targets.listedLinkAllowance = c.listing ? &allowance : nullptr;
        site.scan.repeatedInnerCount = 7;  // left from the previous page
        ExtractLinks(targets, site.page, site.pageAddress, html, LinkMode::COUNT_LINKS);
        EXPECT_EQ(site.scan.repeatedInnerCount, c.repeated) << c.allowance;
        EXPECT_EQ(site.scan.repeatedInnerNofollowCount, 1u);  // nofollow repeats always count
        EXPECT_EQ(allowance, c.allowanceLeft);
        EXPECT_EQ(site.Info().innerLinks, 0);
    }
}

TEST(ExtractLinksTest, ReportsProgressAndCountsToTheDialog) {
    LinkTestSite site;
    site.figures.SetInnerSiteCount(1);
    std::u16string html =
        u"<a href=\"/a.html\">A</a><a href=\"/b.html\">B</a>"
        u"<a href=\"/a.html\">A</a><a href=\"http://elsewhere.test/\">O</a>";
    html.resize(1000, u' ');
    ExtractLinks(site.Targets(), site.page, site.pageAddress, html, LinkMode::COUNT_LINKS);
    // About 100 reports: positions 1, 11, ..., 991 of a 1000-character page.
    EXPECT_EQ(site.view.bars[1].range, 1000u);
    EXPECT_EQ(site.view.bars[1].position, 991u);
    EXPECT_EQ(site.view.Cell(ProgressCell::PAGE_PERCENT), u"99 %");
    EXPECT_EQ(site.figures.SiteTotal(), 3u);  // the page itself, a.html and b.html
    EXPECT_EQ(site.view.Cell(ProgressCell::INNER_SITE), u"3");
    EXPECT_EQ(site.view.Cell(ProgressCell::INNER_SITE_REPEATED), u"1");
    EXPECT_EQ(site.view.Cell(ProgressCell::OUTER_PAGE), u"1");
    EXPECT_EQ(site.view.Cell(ProgressCell::OUTER_SITE), u"1");
    // The inner page cells are cleared for the next page; the outer ones keep their values.
    EXPECT_EQ(site.view.Cell(ProgressCell::INNER_PAGE), u"0");
    EXPECT_EQ(site.view.Cell(ProgressCell::INNER_PAGE_REPEATED), u"0");
    EXPECT_FALSE(site.view.Cell(ProgressCell::ELAPSED_TIME).empty());
}

// Every page bar position the dialog is given.
class PositionRecordingView : public test::RecordingProgressView {
  public:
    void SetBarPosition(ProgressBar bar, std::uint32_t position) override {
        RecordingProgressView::SetBarPosition(bar, position);
        if (bar == ProgressBar::PAGE) positions.push_back(position);
    }
    std::vector<std::uint32_t> positions;
};

TEST(ExtractLinksTest, ReportsAboutAHundredPositionsWhateverTheMarkup) {
    // Long runs of text, tags and values alike: the reports fall at 1, 1 + step, ...
    std::u16string html;
    for (int i = 0; html.size() < 4321; ++i) {
        html += std::u16string(i % 7 * 13, u'x') + u"<a href=\"/p" + std::u16string(i % 5, u'q') +
                u".html\" title=\"" + std::u16string(i % 3 * 17, u't') + u"\">x</a>";
    }
    html.resize(4321);
    LinkTestSite site;
    PositionRecordingView view;
    site.figures.AttachView(&view);
    ASSERT_TRUE(site.figures.Show());
    ExtractLinks(site.Targets(), site.page, site.pageAddress, html, LinkMode::COUNT_LINKS);
    std::vector<std::uint32_t> expected;
    for (std::uint32_t position = 1; position < 4321; position += 43) expected.push_back(position);
    EXPECT_EQ(view.positions, expected);
}

TEST(ExtractLinksTest, ShortPagesReportEveryPosition) {
    LinkTestSite site;
    ExtractLinks(site.Targets(), site.page, site.pageAddress, u"<p>12345</p>",
                 LinkMode::COUNT_LINKS);
    EXPECT_EQ(site.view.bars[1].range, 12u);
    EXPECT_EQ(site.view.bars[1].position, 11u);
    ExtractLinks(site.Targets(), site.page, site.pageAddress, u"", LinkMode::COUNT_LINKS);
    EXPECT_EQ(site.view.bars[1].range, 0u);
}

TEST(ExtractLinksTest, ClosedSessionLeavesDirectoryLinksUnresolved) {
    LinkTestSite site;
    const std::u16string html = u"<a href=\"/docs/\">D</a><a href=\"/readme\">R</a>";
    ExtractLinks(site.Targets(), site.page, site.pageAddress, html, LinkMode::COUNT_LINKS);
    EXPECT_TRUE(site.OtherPages().empty());
    EXPECT_EQ(site.Info().innerLinks, 0);
}

// Markup made of the characters the scanner reacts to, at random: every text is read to its
// end, every filed page lies under the site, and the counts stay consistent with the tree.
TEST(ExtractLinksTest, RandomMarkupIsReadSafely) {
    const std::u16string alphabet = u"<>\"'= ?,%#/:.aAbBhrefHREFlsnoftw20C3\t\n\u00e9";
    const std::u16string pieces[] = {u"<a ",    u"href=\"",  u"</a>",    u"<base ",
                                     u"rel=\"", u"nofollow", u"http://", u"www.example.test",
                                     u".html",  u"%C3%A9",   u"../",     u"mailto:"};
    std::mt19937 random(20261220);
    for (int round = 0; round < 3000; ++round) {
        std::u16string html;
        const std::size_t length = random() % 400;
        while (html.size() < length) {
            if (random() % 3 == 0) {
                html += pieces[random() % std::size(pieces)];
            } else {
                html += alphabet[random() % alphabet.size()];
            }
        }
        LinkTestSite site;
        ExtractLinks(site.Targets(), site.page, site.pageAddress, html, LinkMode::COUNT_LINKS);
        EXPECT_EQ(site.view.bars[1].range, html.size());
        const PageInfo& info = site.Info();
        EXPECT_EQ(static_cast<std::uint32_t>(info.innerLinks + info.innerNofollowLinks) + 1,
                  site.tree.pageCount())
            << test::Narrow(html);
        for (const std::u16string& page : site.OtherPages()) {
            EXPECT_TRUE(page.starts_with(u"http://www.example.test/")) << test::Narrow(page);
        }
    }
}

}  // namespace
}  // namespace bw
