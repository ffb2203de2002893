#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "recording_mirror.h"
#include "sitetree/site_tree.h"

namespace bw {
namespace {

using test::MirrorEvent;
using test::RecordingMirror;

constexpr std::u16string_view HOST = u"www.example.test";

FilingResult File(SiteTree& tree, std::u16string_view address,
                  AddressOrigin origin = AddressOrigin::FROM_LINK) {
    return tree.AddAddress(address, origin);
}

// The names under `parent` in sibling order.
std::vector<std::u16string> Names(const SiteTree& tree, std::uint32_t parent) {
    std::vector<std::u16string> names;
    if (!tree.item(parent).hasChildren) return names;
    for (std::uint32_t c = tree.item(parent).firstChild;; c = tree.item(c).nextSibling) {
        names.emplace_back(tree.item(c).name);
        if (!tree.item(c).hasNextSibling) break;
    }
    return names;
}

// The child of `parent` named `name`, 0 when none.
std::uint32_t Child(const SiteTree& tree, std::uint32_t parent, std::u16string_view name) {
    if (!tree.item(parent).hasChildren) return 0;
    for (std::uint32_t c = tree.item(parent).firstChild;; c = tree.item(c).nextSibling) {
        if (tree.item(c).name == name) return c;
        if (!tree.item(c).hasNextSibling) return 0;
    }
}

class AddressFiling : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(tree.CreateSite(HOST, false)); }
    SiteTree tree;
};

TEST_F(AddressFiling, AnswersEachKindOfAddress) {
    using R = AddressResult;
    struct Case {
        std::u16string address;
        AddressOrigin origin;
        bool answer;
        AddressResult result;
        std::u16string text;
    };
    const auto LINK = AddressOrigin::FROM_LINK;
    const auto SERVER = AddressOrigin::FROM_SERVER;
    const Case cases[] = {
        {u"http://www.example.test/docs/intro.html", LINK, true, R::NEW_PAGE, u""},
        {u"www.example.test/docs/intro.html", LINK, true, R::KNOWN_PAGE, u""},
        {u"WWW.EXAMPLE.TEST/a.html", LINK, true, R::NEW_PAGE, u""},
        {u"http://other.test/a.html", LINK, false, R::NONE, u""},
        {u"http://other.test", LINK, true, R::NOTHING_TO_ADD, u""},
        {u"www.example.test/", LINK, true, R::NOTHING_TO_ADD, u""},
        {u"www.example.test/docs/", LINK, true, R::DIRECTORY, u"www.example.test/docs/"},
        {u"www.example.test/docs/readme", LINK, true, R::NO_EXTENSION,
         u"www.example.test/docs/readme"},
        {u"www.example.test/docs/logo.png", LINK, true, R::DIRECTORY, u"www.example.test/docs/"},
        {u"www.example.test/docs/logo.png", SERVER, false, R::NONE, u""},
        {u"www.example.test/logo.png", LINK, true, R::NOTHING_TO_ADD, u""},
        {u"www.example.test/a.HTML", LINK, true, R::KNOWN_PAGE, u""},
        {u"www.example.test/b.HTML", LINK, true, R::NEW_PAGE, u""},
        {u"www.example.test/a.shtml", LINK, true, R::NOTHING_TO_ADD, u""},
        {u"www.example.test/a.", LINK, true, R::NOTHING_TO_ADD, u""},
        {u"www.example.test/rel.2/a.php", LINK, true, R::NEW_PAGE, u""},
        {u"www.example.test/docs//deep//b.htm", LINK, true, R::NEW_PAGE, u""},
        {u"www.example.test/docs//x/", LINK, true, R::DIRECTORY, u"www.example.test/docs/x/"},
        {u"abcd", LINK, false, R::NONE, u""},
        {u"", LINK, false, R::NONE, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.address.begin(), c.address.end()));
        const FilingResult f = File(tree, c.address, c.origin);
        EXPECT_EQ(f.filed(), c.answer);
        EXPECT_EQ(f.kind, c.result);
        EXPECT_EQ(f.text, c.text);
        const bool page = c.result == R::NEW_PAGE || c.result == R::KNOWN_PAGE;
        EXPECT_EQ(f.page != 0, page);
        if (page) {
            EXPECT_EQ(tree.item(f.page).page.kind(), ItemKind::PAGE);
        }
    }
    const std::uint32_t docs = Child(tree, tree.root(), u"docs");
    EXPECT_EQ(Names(tree, docs), (std::vector<std::u16string>{u"deep", u"x", u"intro.html"}));
    EXPECT_EQ(Names(tree, Child(tree, docs, u"deep")), (std::vector<std::u16string>{u"b.htm"}));
    EXPECT_EQ(Names(tree, Child(tree, tree.root(), u"rel.2")),
              (std::vector<std::u16string>{u"a.php"}));
    EXPECT_EQ(tree.pageCount(), 5u);  // intro, a.html, b.HTML, a.php, b.htm
    EXPECT_NE(Child(tree, tree.root(), u"b.HTML"), 0u);
}

TEST_F(AddressFiling, KeepsBranchesFirstAndEachGroupInNameOrder) {
    ASSERT_TRUE(File(tree, u"www.example.test/b/a.html").filed());
    ASSERT_TRUE(File(tree, u"www.example.test/a.html").filed());
    ASSERT_TRUE(File(tree, u"www.example.test/a/d.html").filed());
    EXPECT_EQ(Names(tree, tree.root()), (std::vector<std::u16string>{u"a", u"b", u"a.html"}));

    const FilingResult first = File(tree, u"www.example.test/docs/y.html");
    const FilingResult second = File(tree, u"www.example.test/Docs/x.html");
    ASSERT_TRUE(first.filed() && second.filed());
    EXPECT_EQ(tree.item(first.page).parent, tree.item(second.page).parent);
    EXPECT_EQ(tree.item(tree.item(second.page).parent).name, u"docs");  // first spelling
}

TEST_F(AddressFiling, FilingAPageTwiceFindsTheSameItem) {
    const FilingResult first = File(tree, u"www.example.test/p.html");
    const FilingResult again = File(tree, u"http://www.example.test/P.HTML");
    EXPECT_EQ(first.kind, AddressResult::NEW_PAGE);
    EXPECT_EQ(again.kind, AddressResult::KNOWN_PAGE);
    EXPECT_EQ(again.page, first.page);
    EXPECT_EQ(tree.pageCount(), 1u);
    EXPECT_EQ(tree.item(first.page).name, u"p.html");
}

TEST_F(AddressFiling, ServerNamedPagesAreReachedWithTheirParent) {
    const FilingResult linked = File(tree, u"www.example.test/d/old.html");
    const std::uint32_t dir = tree.item(linked.page).parent;
    EXPECT_EQ(tree.item(linked.page).page.state(), PageState::UNREACHED);
    EXPECT_EQ(tree.item(linked.page).image, ItemImage::IMAGE_PAGE_UNREACHED);
    EXPECT_EQ(tree.item(linked.page).inMap, 0);
    EXPECT_EQ(tree.item(dir).inMap, 0);

    const FilingResult known =
        File(tree, u"www.example.test/d/old.html", AddressOrigin::FROM_SERVER);
    EXPECT_EQ(known.kind, AddressResult::KNOWN_PAGE);
    EXPECT_EQ(tree.item(known.page).page.state(), PageState::REACHED);
    EXPECT_EQ(tree.item(known.page).image, ItemImage::IMAGE_PAGE_REACHED);
    EXPECT_EQ(tree.item(known.page).inMap, 1);
    EXPECT_EQ(tree.item(dir).page.state(), PageState::REACHED);
    EXPECT_EQ(tree.item(dir).inMap, 1);

    const FilingResult fresh =
        File(tree, u"www.example.test/e/new.html", AddressOrigin::FROM_SERVER);
    const std::uint32_t e = tree.item(fresh.page).parent;
    EXPECT_EQ(fresh.kind, AddressResult::NEW_PAGE);
    EXPECT_EQ(tree.item(fresh.page).page.state(), PageState::REACHED);
    EXPECT_EQ(tree.item(fresh.page).inMap, 1);
    EXPECT_EQ(tree.item(e).page.state(), PageState::REACHED);
    EXPECT_EQ(tree.item(e).inMap, 1);
}

TEST_F(AddressFiling, RefusedAddressesFileNothingButServerFilesKeepTheirDirectories) {
    const std::u16string host(HOST);
    const std::u16string refused[] = {
        u"other.test/a/b/c.html",
        host + u"/a/" + std::u16string(512, u's') + u"/c.html",  // a segment of 512
        host + u"/a/b." + std::u16string(150, u'e'),             // an extension of 150
        host + u"/" + std::u16string(400, u'p') + u"/" + std::u16string(400, u'q') + u"/" +
            std::u16string(400, u'r') + u"/s.html",  // segments in limit, a path beyond
    };
    for (const std::u16string& address : refused) {
        EXPECT_FALSE(File(tree, address).filed());
        EXPECT_EQ(tree.count(), 1u);
    }
    EXPECT_TRUE(File(tree, host + u"/" + std::u16string(511, u's') + u"/c.html").filed());

    EXPECT_FALSE(File(tree, host + u"/img/logo.png", AddressOrigin::FROM_SERVER).filed());
    EXPECT_NE(Child(tree, tree.root(), u"img"), 0u);
}

// A batch planned before any of it is filed (as link extraction files a page's links) ends
// exactly as filing each address in turn: earlier addresses of the batch add the folders and
// pages that later ones find, and addresses deeper than a plan keeps hashes for still file.
TEST(AddressFilingPlans, PlannedBatchFilesAsEachAddressInTurn) {
    const std::vector<std::u16string> batch = {
        u"http://www.example.test/a/b/new.html",
        u"http://www.example.test/a/b/NEW.HTML",
        u"http://www.example.test/a/b/",
        u"http://www.example.test/a/c/d",
        u"http://www.example.test",
        u"http://www.example.test/x.html",
        u"http://elsewhere.test/a/b/new.html",
        u"http://www.example.test/a/b/c/d/e/f/g/h/i/deep.html",
        u"http://www.example.test/a/b/c/d/e/f/g/deep.html",
        u"http://www.example.test/a/b/c/d/e/f/g/h/deep.html",
        u"http://www.example.test/a/b/c/d/e/f/g/h/i/DEEP.htm",
        u"http://www.example.test/a//b/picture.png",
        u"http:",
    };
    SiteTree inTurn;
    SiteTree planned;
    RecordingMirror inTurnMirror;
    RecordingMirror plannedMirror;
    ASSERT_TRUE(inTurn.CreateSite(HOST, false));
    ASSERT_TRUE(planned.CreateSite(HOST, false));
    inTurn.SetMirror(&inTurnMirror);
    planned.SetMirror(&plannedMirror);
    // Some of it is known before the batch.
    for (SiteTree* tree : {&inTurn, &planned})
        (void)File(*tree, u"http://www.example.test/a/b/c/old.html");

    std::vector<FilingPlan> plans;
    for (const std::u16string& address : batch) plans.push_back(planned.PlanFiling(address));
    planned.PrefetchFilings(plans);
    for (std::size_t i = 0; i < batch.size(); ++i) {
        SCOPED_TRACE(std::string(batch[i].begin(), batch[i].end()));
        const FilingResult expected = File(inTurn, batch[i]);
        const FilingResult got = planned.AddPlanned(plans[i], AddressOrigin::FROM_LINK);
        EXPECT_EQ(got.filed(), expected.filed());
        EXPECT_EQ(got.kind, expected.kind);
        EXPECT_EQ(got.page, expected.page);
        EXPECT_EQ(got.text, expected.text);
    }
    ASSERT_EQ(planned.count(), inTurn.count());
    for (std::uint32_t x = 1; x <= inTurn.count(); ++x) {
        EXPECT_EQ(planned.item(x).name, inTurn.item(x).name);
        EXPECT_EQ(planned.item(x).parent, inTurn.item(x).parent);
        EXPECT_EQ(planned.item(x).prevSibling, inTurn.item(x).prevSibling);
        EXPECT_EQ(planned.item(x).page.kind(), inTurn.item(x).page.kind());
    }
    EXPECT_EQ(plannedMirror.events, inTurnMirror.events);
}

TEST(AddressFilingMirror, EveryNewItemIsShownAtOnceInItsPlace) {
    SiteTree tree;
    RecordingMirror mirror;
    tree.SetMirror(&mirror);
    ASSERT_TRUE(tree.CreateSite(HOST, true));
    ASSERT_TRUE(tree.AddAddress(u"www.example.test/z/b.html", AddressOrigin::FROM_LINK).filed());
    const FilingResult filing =
        tree.AddAddress(u"www.example.test/a/a.html", AddressOrigin::FROM_SERVER);
    ASSERT_TRUE(filing.filed());
    const std::uint32_t index = filing.page;
    EXPECT_FALSE(mirror.misplaced);
    EXPECT_EQ(mirror.nodes, tree.count());
    const std::uint32_t a = tree.item(index).parent;
    const std::vector<MirrorEvent> tail(mirror.events.end() - 3, mirror.events.end());
    const std::vector<MirrorEvent> expected = {
        {MirrorEvent::Kind::INSERTED, a, 0, ItemImage::IMAGE_BRANCH},
        {MirrorEvent::Kind::INSERTED, index, 1, ItemImage::IMAGE_PAGE_REACHED},
        {MirrorEvent::Kind::CHECK, a, 1, ItemImage::IMAGE_BRANCH}};
    EXPECT_EQ(tail, expected);

    mirror.extraNodes = 1;  // the view now holds a node the model does not know
    EXPECT_FALSE(tree.AddAddress(u"www.example.test/a/c.html", AddressOrigin::FROM_LINK).filed());
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

TEST(AddressFilingListing, EqualNamesFileUnderTheFirstInSiblingOrder) {
    // An FTP listing may hold "docs" and "Docs"; the address goes under whichever comes
    // first in the list, as a walk of the list finds it.
    SiteTree tree;
    ASSERT_TRUE(tree.CreateSite(HOST, false));
    std::uint32_t later = 0, earlier = 0;
    ASSERT_TRUE(tree.AddItem({.name = u"docs", .parent = tree.root()}, later));
    ASSERT_TRUE(tree.AddItem({.name = u"Docs", .parent = tree.root()}, earlier));
    ASSERT_EQ(tree.item(tree.root()).firstChild, earlier);
    const FilingResult f = File(tree, u"www.example.test/DOCS/x.html");
    ASSERT_TRUE(f.filed());
    EXPECT_EQ(tree.item(f.page).parent, earlier);
}

}  // namespace
}  // namespace bw
