#pragma once
// A site-map panel on a host window with a small crawled site:
//   www.example.test [ docs [ api [ index.html ], guide.html ], about.html, index.html ]
// The panel is laid out, created and reset as at start-up, then made editable.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "panel_test_support.h"
#include "sitetree/panel/site_map_panel.h"

namespace bw::test {

class PanelFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Files an address of www.example.test; answers the page's index.
    std::uint32_t File(std::u16string_view path, AddressOrigin origin);
    // The item at the end of a path of names below the SITE item ("docs/api").
    std::uint32_t Find(std::u16string_view path) const;
    void Select(std::uint32_t index);
    void SelectNothing();
    std::u16string Text(SiteMapPanel::Control control) const;
    WindowHandle Window(SiteMapPanel::Control control) const;
    TreeNodeHandle NodeOf(std::uint32_t index) const;

    SiteTree& tree() { return panel->tree(); }

    SourceKind source = SourceKind::HTTP;
    WindowHandle host = 0;
    std::unique_ptr<SiteMapPanel> panel;
    std::unique_ptr<RecordedMessageBoxes> messageBoxes;
    std::uint32_t site = 0, docs = 0, api = 0, apiIndex = 0, guide = 0, about = 0, home = 0;
};

}  // namespace bw::test
