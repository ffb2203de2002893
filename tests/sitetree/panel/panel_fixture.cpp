#include "panel_fixture.h"

#include "platform/window/window_api.h"
#include "ui_support/ui_actions.h"

namespace bw::test {

void PanelFixture::SetUp() {
    messageBoxes = std::make_unique<RecordedMessageBoxes>();
    host = CreateHostWindow();
    ASSERT_NE(host, 0u);
    panel = std::make_unique<SiteMapPanel>([this] { return source; });
    ASSERT_TRUE(panel->Layout(0, ProgramFont(), u"Web Site Map"));
    ASSERT_TRUE(panel->AddTreeIcons(0));
    ASSERT_TRUE(panel->Create(host));
    panel->ResetDisplay();

    ASSERT_TRUE(tree().CreateSite(u"www.example.test", true));
    site = tree().root();
    home = File(u"/index.html", AddressOrigin::FROM_SERVER);
    guide = File(u"/docs/guide.html", AddressOrigin::FROM_LINK);
    apiIndex = File(u"/docs/api/index.html", AddressOrigin::FROM_LINK);
    about = File(u"/about.html", AddressOrigin::FROM_LINK);
    docs = Find(u"docs");
    api = Find(u"docs/api");
    panel->EnableEditing();
    panel->SelectSiteNode();
    ProcessEvents();
}

void PanelFixture::TearDown() {
    panel.reset();
    DestroyWindow(host);
    ProcessEvents();
    messageBoxes.reset();
}

std::uint32_t PanelFixture::File(std::u16string_view path, AddressOrigin origin) {
    const std::u16string address = u"http://www.example.test" + std::u16string(path);
    const FilingResult filing = tree().AddAddress(address, origin);
    EXPECT_TRUE(filing.filed());
    return filing.page;
}

std::uint32_t PanelFixture::Find(std::u16string_view path) const {
    std::uint32_t x = panel->tree().root();
    while (!path.empty()) {
        std::size_t slash = path.find(u'/');
        std::u16string_view name = path.substr(0, slash);
        path = slash == std::u16string_view::npos ? std::u16string_view() : path.substr(slash + 1);
        const TreeItem& parent = panel->tree().item(x);
        std::uint32_t child = parent.hasChildren == 1 ? parent.firstChild : 0;
        while (child != 0 && panel->tree().item(child).name != name) {
            child = panel->tree().item(child).hasNextSibling == 1
                        ? panel->tree().item(child).nextSibling
                        : 0;
        }
        x = child;
        if (x == 0) return 0;
    }
    return x;
}

void PanelFixture::Select(std::uint32_t index) {
    SendMessage(Window(SiteMapPanel::TREE), TVM_SELECTITEM, TVGN_CARET,
                static_cast<LParam>(NodeOf(index)));
}

void PanelFixture::SelectNothing() {
    SendMessage(Window(SiteMapPanel::TREE), TVM_SELECTITEM, TVGN_CARET, 0);
}

std::u16string PanelFixture::Text(SiteMapPanel::Control control) const {
    return GetWindowTextString(Window(control));
}

WindowHandle PanelFixture::Window(SiteMapPanel::Control control) const {
    return panel->control(control);
}

TreeNodeHandle PanelFixture::NodeOf(std::uint32_t index) const {
    return panel->tree().item(index).node;
}

}  // namespace bw::test
