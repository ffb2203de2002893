// A picture of the panel after a crawl, for review: a filled tree with a selected page
// (saved only when BW_SCREENSHOT_DIR names a folder, as the screenshots target does).

#include <gtest/gtest.h>

#include "panel_fixture.h"
#include "ui_support/ui_actions.h"

namespace bw::test {
namespace {

class SiteMapPanelPictureTest : public PanelFixture {};

TEST_F(SiteMapPanelPictureTest, AFilledTreeWithASelectedPage) {
    for (std::u16string_view path :
         {u"/products/index.html", u"/products/tools/hammer.html", u"/products/tools/saw.htm",
          u"/products/garden/rake.php", u"/news/2024/spring.html", u"/news/2024/summer.html",
          u"/news/archive.html", u"/contact.html", u"/help/faq.html"}) {
        std::uint32_t page = File(path, AddressOrigin::FROM_LINK);
        if (path.find(u"summer") == std::u16string_view::npos &&
            path.find(u"faq") == std::u16string_view::npos) {
            ASSERT_TRUE(tree().ConfirmPage(page));
            tree().page(page).changeFrequency = ChangeFrequency::WEEKLY;
            tree().page(page).priority = 0.5f;
        }
    }
    std::uint32_t selected = Find(u"products/tools/hammer.html");
    PageInfo& page = tree().page(selected);
    page.innerLinks = 14;
    page.innerNofollowLinks = 2;
    page.outerLinks = 5;
    page.outerNofollowLinks = 1;
    page.hasDate = 1;
    page.year = 2024;
    page.month = 5;
    page.day = 17;
    page.changeFrequency = ChangeFrequency::MONTHLY;
    page.priority = 0.8f;
    page.flags = page_flag::NOFOLLOW;
    tree().SetNote(selected, PageNotes::Kind::CANONICAL_ADDRESS,
                   u"http://www.example.test/products/tools/");
    ASSERT_TRUE(tree().LeaveOutOfMap(selected, MapExclusion::CANONICAL));
    ASSERT_TRUE(tree().ApplyToBranch(Find(u"news/2024"), EditKind::CHECK, 2));
    Select(selected);
    ProcessEvents();
    EXPECT_EQ(Text(SiteMapPanel::PRIORITY_FIELD), u"0.80");
    SaveScreenshot(panel->window(), "site_map_panel_selected_page");
}

}  // namespace
}  // namespace bw::test
