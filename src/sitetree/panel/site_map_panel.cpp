#include "sitetree/panel/site_map_panel.h"

#include <string>
#include <utility>

#include "platform/window/tree_view_messages.h"
#include "platform/window/window_api.h"
#include "platform/window/window_styles.h"
#include "sitetree/panel/item_details.h"
#include "sitetree/panel/panel_controls.h"

namespace bw {

namespace {

static_assert(PANEL_CONTROLS.size() == SiteMapPanel::CONTROL_COUNT);
static_assert(std::u16string_view(PANEL_WINDOW.className) == SiteMapPanel::CLASS_NAME);

// The controls that edit the map: locked while a crawl runs.
constexpr std::array<SiteMapPanel::Control, 4> EDITING_CONTROLS = {
    SiteMapPanel::TREE, SiteMapPanel::DATES_IN_MAP_BOX, SiteMapPanel::FREQUENCY_COMBO,
    SiteMapPanel::PRIORITY_TRACK_BAR};

// Each control with the label that names it for assistive technology.
constexpr std::pair<SiteMapPanel::Control, SiteMapPanel::Control> ACCESSIBLE_LABELS[] = {
    {SiteMapPanel::TREE, SiteMapPanel::TITLE},
    {SiteMapPanel::ADDRESS_FIELD, SiteMapPanel::URL_LABEL},
    {SiteMapPanel::TYPE_FIELD, SiteMapPanel::TYPE_LABEL},
    {SiteMapPanel::STATE_FIELD, SiteMapPanel::STATE_LABEL},
    {SiteMapPanel::INNER_LINKS_FIELD, SiteMapPanel::INNER_LINKS_LABEL},
    {SiteMapPanel::INNER_NOFOLLOW_FIELD, SiteMapPanel::INNER_NOFOLLOW_LABEL},
    {SiteMapPanel::OUTER_LINKS_FIELD, SiteMapPanel::OUTER_LINKS_LABEL},
    {SiteMapPanel::OUTER_NOFOLLOW_FIELD, SiteMapPanel::OUTER_NOFOLLOW_LABEL},
    {SiteMapPanel::DATE_FIELD, SiteMapPanel::DATE_LABEL},
    {SiteMapPanel::DATES_IN_MAP_BOX, SiteMapPanel::DATES_IN_MAP_LABEL},
    {SiteMapPanel::FREQUENCY_COMBO, SiteMapPanel::FREQUENCY_LABEL},
    {SiteMapPanel::PRIORITY_TRACK_BAR, SiteMapPanel::PRIORITY_LABEL},
    {SiteMapPanel::PRIORITY_FIELD, SiteMapPanel::PRIORITY_LABEL},
    {SiteMapPanel::MAP_NOTE_FIELD, SiteMapPanel::MAP_NOTE_LABEL},
};

// The priority the map writes for the site's own address.
constexpr float SITE_ENTRY_PRIORITY = 1.0f;

// Positions 0 to 6 stand for ChangeFrequency 1 to 7.
constexpr std::array<const char16_t*, 7> FREQUENCY_NAMES = {
    u"Always", u"Hourly", u"Daily", u"Weekly", u"Monthly", u"Yearly", u"Never"};

}  // namespace

SiteMapPanel::SiteMapPanel(std::function<SourceKind()> selectedSource)
    : selectedSource_(std::move(selectedSource)) {
    panel_.Clear();
    for (ControlDesc& control : controls_) control.Clear();
}

SiteMapPanel::~SiteMapPanel() { DestroyWindows(); }

void SiteMapPanel::ForgetWindows() {
    (void)SetWindowObject(panel_.window, nullptr);
    tree_.SetMirror(nullptr);
    view_.Attach(0);
    panel_.Forget();
    for (ControlDesc& control : controls_) control.Forget();
}

void SiteMapPanel::DestroyWindows() {
    WindowHandle window = panel_.window;
    ForgetWindows();
    DestroyWindow(window);
    panel_.Clear();
    for (ControlDesc& control : controls_) control.Clear();
}

bool SiteMapPanel::Layout(InstanceHandle instance, FontHandle font, const char16_t* title) {
    // Fixed rows, each with a height and a class name: every fill succeeds.
    (void)PANEL_WINDOW.FillInto(panel_, instance, 0);
    for (std::size_t i = 0; i < CONTROL_COUNT; ++i) {
        ControlLayout row = PANEL_CONTROLS.at(i);
        if (i == TITLE) row.text = title;
        (void)row.FillInto(controls_[i], instance, font);
    }
    return view_.CreateImageList();
}

bool SiteMapPanel::Create(WindowHandle parent) {
    WindowClass windowClass;
    windowClass.name = CLASS_NAME;
    windowClass.procedure = &SiteMapPanel::WindowProc;
    (void)RegisterWindowClass(windowClass);  // kept when it exists already

    if (!panel_.Create(parent)) return false;
    (void)SetWindowObject(panel_.window, this);
    for (std::size_t i = 0; i < CONTROL_COUNT; ++i) {
        if (!controls_[i].Create(panel_.window)) {
            DestroyWindows();
            return false;
        }
        if (i == TREE) view_.Attach(controls_[TREE].window);
        if (i == FREQUENCY_COMBO) FillFrequencies();
    }
    for (const auto& [control, label] : ACCESSIBLE_LABELS) {
        (void)NameAfterLabel(controls_[control].window, controls_[label].window);
    }
    AnchorControls();
    SendMessage(controls_[PRIORITY_TRACK_BAR].window, TBM_SETRANGE, 1, MakeLParam(0, 100));
    SendMessage(controls_[DATES_IN_MAP_BOX].window, BM_SETCHECK,
                addLastModification_ == 1 ? BST_CHECKED : BST_UNCHECKED, 0);
    tree_.SetMirror(&view_);
    return true;
}

// As the panel grows, the tree takes the room; the details keep to its right edge, the map
// note to its bottom edge.
void SiteMapPanel::AnchorControls() {
    Rect client;
    if (!GetClientRect(panel_.window, client)) return;  // at its layout size: just made
    const Size layoutSize{client.right, client.bottom};
    for (std::size_t i = 0; i < CONTROL_COUNT; ++i) {
        WindowAnchoring anchoring;
        switch (static_cast<Control>(i)) {
            case TITLE:
            case ADDRESS_FIELD:
                anchoring.width = 1;
                break;
            case URL_LABEL:
                break;
            case TREE:
                anchoring.width = 1;
                anchoring.height = 1;
                break;
            case MAP_NOTE_LABEL:
                anchoring.y = 1;
                break;
            case MAP_NOTE_FIELD:
                anchoring.y = 1;
                anchoring.width = 1;
                break;
            default:  // the details column
                anchoring.x = 1;
                break;
        }
        (void)SetWindowAnchoring(controls_[i].window, anchoring, layoutSize);
    }
}

void SiteMapPanel::FillFrequencies() {
    WindowHandle combo = controls_[FREQUENCY_COMBO].window;
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    for (const char16_t* name : FREQUENCY_NAMES) {
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LParam>(name));
    }
    SendMessage(combo, CB_SETCURSEL, 0, 0);
}

void SiteMapPanel::ResetDisplay() {
    editingEnabled_ = false;
    for (Control editing : EDITING_CONTROLS) {
        controls_[editing].Disable();
    }
    for (Control field :
         {ADDRESS_FIELD, TYPE_FIELD, STATE_FIELD, INNER_LINKS_FIELD, INNER_NOFOLLOW_FIELD,
          OUTER_LINKS_FIELD, OUTER_NOFOLLOW_FIELD, DATE_FIELD, PRIORITY_FIELD, MAP_NOTE_FIELD}) {
        controls_[field].ClearText();
    }
}

void SiteMapPanel::RepaintTree() { UpdateWindow(controls_[TREE].window); }

void SiteMapPanel::EnableEditing() {
    editingEnabled_ = true;
    for (Control editing : EDITING_CONTROLS) {
        controls_[editing].Enable();
    }
}

void SiteMapPanel::SelectSiteNode() {
    std::uint32_t site = tree_.root();
    if (site == 0) return;
    // Selecting the node that is selected already reports nothing, yet the fields may have
    // been emptied since.
    if (SelectedItem() == site) {
        ShowDetails(site);
        return;
    }
    SendMessage(controls_[TREE].window, TVM_SELECTITEM, TVGN_CARET,
                static_cast<LParam>(tree_.item(site).node));
}

LResult SiteMapPanel::WindowProc(WindowHandle window, MessageId message, WParam wParam,
                                 LParam lParam) {
    if (SiteMapPanel* panel = WindowObject<SiteMapPanel>(window)) {
        if (message == WM_DESTROY) {
            panel->ForgetWindows();  // the controls go with it; the tree stays, unshown
        } else {
            panel->Handle(message, wParam, lParam);
        }
    }
    return DefWindowProc(window, message, wParam, lParam);
}

void SiteMapPanel::Handle(MessageId message, WParam wParam, LParam lParam) {
    switch (message) {
        case WM_NOTIFY:
            if (lParam != 0) OnNotify(*reinterpret_cast<const NotifyHeader*>(lParam));
            break;
        case WM_EX_CHECK_TOGGLED:
            OnCheckToggled(static_cast<std::uintptr_t>(lParam));
            break;
        case WM_COMMAND: {
            auto sender = LParamToHandle(lParam);
            std::uint16_t code = HighWord(wParam);
            if (sender == controls_[FREQUENCY_COMBO].window && code == CBN_SELCHANGE) {
                OnFrequencyChosen();
            } else if (sender == controls_[DATES_IN_MAP_BOX].window && code == BN_CLICKED) {
                OnDatesInMapClicked();
            }
            break;
        }
        case WM_HSCROLL:
            if (LParamToHandle(lParam) == controls_[PRIORITY_TRACK_BAR].window) {
                OnPriorityScroll(LowWord(wParam));
            }
            break;
        default:
            break;
    }
}

void SiteMapPanel::OnNotify(const NotifyHeader& header) {
    if (header.from != controls_[TREE].window) return;
    if (header.code == TVN_SELCHANGEDW) {
        const auto& change = reinterpret_cast<const TreeViewNotify&>(header);
        // The control also reports a selection that names no node (while it is emptied).
        if (change.itemNew.node != 0) ShowDetails(ItemOfNode(change.itemNew.node));
    } else if (header.code == NM_TVSTATEIMAGECHANGING) {
        const auto& change = reinterpret_cast<const TreeViewStateImageChanging&>(header);
        PostMessage(panel_.window, WM_EX_CHECK_TOGGLED, 0, static_cast<LParam>(change.node));
    }
}

void SiteMapPanel::OnCheckToggled(std::uintptr_t node) {
    std::uint32_t index = ItemOfNode(node);
    if (index == 0) return;
    auto state = static_cast<std::uint32_t>(
        SendMessage(controls_[TREE].window, TVM_GETITEMSTATE, node, TVIS_STATEIMAGEMASK));
    std::uint32_t image = StateImageIndex(state);
    if (image != 1 && image != 2) return;
    // The SITE item's box stores nothing; a branch's reaches every item below it.
    if (tree_.page(index).kind() != ItemKind::SITE) {
        (void)tree_.ApplyToBranch(index, EditKind::CHECK, image == 2 ? 1 : 2);
        ++editCount_;
    }
}

void SiteMapPanel::OnFrequencyChosen() {
    LResult position = SendMessage(controls_[FREQUENCY_COMBO].window, CB_GETCURSEL, 0, 0);
    std::uint32_t index = SelectedItem();
    if (position < 0 || position >= static_cast<LResult>(FREQUENCY_NAMES.size()) || index == 0) {
        return;
    }
    auto value = static_cast<std::uint8_t>(position + 1);
    const auto frequency = static_cast<ChangeFrequency>(value);
    ++editCount_;
    if (tree_.page(index).kind() == ItemKind::SITE) {
        // The site's own entry takes what is chosen for it.
        tree_.SetSiteChangeFrequency(frequency);
        return;
    }
    (void)tree_.ApplyToBranch(index, EditKind::CHANGE_FREQUENCY, value);
    // A page that changes more often makes the site's entry follow it, never "Always".
    if (position != 0 && value < static_cast<std::uint8_t>(tree_.siteChangeFrequency())) {
        tree_.SetSiteChangeFrequency(frequency);
    }
}

void SiteMapPanel::OnPriorityScroll(std::uint16_t code) {
    if (code == TB_ENDTRACK) return;
    auto percent =
        static_cast<int>(SendMessage(controls_[PRIORITY_TRACK_BAR].window, TBM_GETPOS, 0, 0));
    ShowPriority(percent);
    if (code == TB_THUMBTRACK) return;  // dragging shows; the release stores
    std::uint32_t index = SelectedItem();
    if (index == 0) return;
    if (tree_.page(index).kind() != ItemKind::SITE) {
        (void)tree_.ApplyToBranch(index, EditKind::PRIORITY, static_cast<std::uint8_t>(percent));
        ++editCount_;
    }
}

void SiteMapPanel::OnDatesInMapClicked() {
    SetAddLastModification(addLastModification_ == 0);
    ++editCount_;
}

void SiteMapPanel::SetAddLastModification(bool add) {
    addLastModification_ = add ? 1 : 0;
    SendMessage(controls_[DATES_IN_MAP_BOX].window, BM_SETCHECK, add ? BST_CHECKED : BST_UNCHECKED,
                0);
}

void SiteMapPanel::ShowDetails(std::uint32_t index) {
    if (index == 0) return;
    const TreeItem& item = tree_.item(index);
    const PageInfo& page = item.page;
    std::u16string address;
    if (!tree_.BuildUrl(index, address)) address.clear();
    SetText(ADDRESS_FIELD, address);
    SetText(TYPE_FIELD, ItemTypeText(page.kind()));
    SetText(STATE_FIELD,
            ItemStateText(page.kind(), page.state(), page.isNew == 1, selectedSource_()));
    bool isPage = page.kind() == ItemKind::PAGE;
    SetText(INNER_LINKS_FIELD, isPage ? LinkCountText(page.innerLinks) : u"");
    SetText(INNER_NOFOLLOW_FIELD, isPage ? LinkCountText(page.innerNofollowLinks) : u"");
    SetText(OUTER_LINKS_FIELD, isPage ? LinkCountText(page.outerLinks) : u"");
    SetText(OUTER_NOFOLLOW_FIELD, isPage ? LinkCountText(page.outerNofollowLinks) : u"");
    SetText(DATE_FIELD, ModificationDateText(page));
    SetText(MAP_NOTE_FIELD,
            MapNoteText(page, tree_.notes().Find(index, PageNotes::Kind::BLOCKING_RULE),
                        tree_.notes().Find(index, PageNotes::Kind::CANONICAL_ADDRESS),
                        tree_.RedirectTarget(index)));
    ShowMapSettings(index);
}

void SiteMapPanel::ShowMapSettings(std::uint32_t index) {
    const PageInfo& page = tree_.item(index).page;
    SharedMapSettings settings;
    switch (page.kind()) {
        case ItemKind::SITE:
            // What the map writes for the site's own address; its priority is always 1.00.
            settings.changeFrequency = tree_.siteChangeFrequency();
            settings.priority = SITE_ENTRY_PRIORITY;
            break;
        case ItemKind::BRANCH:
            settings = tree_.SharedSettingsBelow(index);
            break;
        case ItemKind::PAGE:
            settings.changeFrequency = page.changeFrequency;
            settings.priority = page.priority;
            break;
    }
    // No selection, no text: the pages below differ (or there are none).
    const auto frequency =
        static_cast<std::uint8_t>(settings.changeFrequency.value_or(ChangeFrequency::NOT_SET));
    const WParam position = frequency >= 1 && frequency <= FREQUENCY_NAMES.size()
                                ? frequency - 1
                                : static_cast<WParam>(-1);
    SendMessage(controls_[FREQUENCY_COMBO].window, CB_SETCURSEL, position, 0);
    const int percent = settings.priority ? PriorityPercent(*settings.priority) : 0;
    SendMessage(controls_[PRIORITY_TRACK_BAR].window, TBM_SETPOS, 1, percent);
    if (settings.priority) {
        ShowPriority(percent);
    } else {
        SetText(PRIORITY_FIELD, u"");
    }
    EnableWindow(controls_[PRIORITY_TRACK_BAR].window,
                 editingEnabled_ && page.kind() != ItemKind::SITE);
}

void SiteMapPanel::ShowPriority(int percent) { SetText(PRIORITY_FIELD, PriorityText(percent)); }

std::uint32_t SiteMapPanel::SelectedItem() const {
    auto node = static_cast<std::uintptr_t>(
        SendMessage(controls_[TREE].window, TVM_GETNEXTITEM, TVGN_CARET, 0));
    return node == 0 ? 0 : ItemOfNode(node);
}

std::uint32_t SiteMapPanel::ItemOfNode(std::uintptr_t node) const {
    TreeViewItem item;
    item.mask = TVIF_HANDLE | TVIF_PARAM;
    item.node = node;
    if (SendMessage(controls_[TREE].window, TVM_GETITEMW, 0, reinterpret_cast<LParam>(&item)) ==
        0) {
        return 0;
    }
    auto index = static_cast<std::uint32_t>(item.param);
    // A node left from an earlier tree (a posted toggle that arrives after a rebuild) names
    // an item whose node is another one now.
    if (!tree_.Contains(index) || tree_.item(index).node != node) return 0;
    return index;
}

void SiteMapPanel::SetText(Control which, std::u16string_view text) {
    SetWindowText(controls_[which].window, text);
}

}  // namespace bw
