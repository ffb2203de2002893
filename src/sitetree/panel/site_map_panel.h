#pragma once
// SiteMapPanel: the "ExTreeSiteMapDlg" panel. On its left the crawled site as a tree with a
// check box per item and, below it, the selected page's map note (MapNoteText); on its right
// the details of the selected item and its map settings (in the map, change frequency,
// priority), plus the map-wide "Dates in Map" option for last modification dates, on at first.
// The site item shows what the map writes for the site's own address, a branch what its pages
// share. It owns the SiteTree and its SiteTreeView, and is what the crawl drivers see as the
// site-map display.
//
// Edits follow the user's input at once: a check box changed by mouse or keyboard, a change
// frequency chosen, and every final track bar position (drag release, keys, page steps)
// are stored in the tree as the user's choices (SiteTree::ApplyToBranch); dragging only shows
// the position. With no node selected, nothing is stored. User-interface thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "crawl/site_map_display.h"
#include "crawl/source_kind.h"
#include "platform/window/control_desc.h"
#include "platform/window/window_messages.h"
#include "sitetree/panel/site_tree_view.h"
#include "sitetree/site_tree.h"

namespace bw {

// Posted by the panel to itself when a tree check box is about to change; lParam the node.
// Handled after the control has changed the box.
inline constexpr MessageId WM_EX_CHECK_TOGGLED = WM_USER + 100;

class SiteMapPanel final : public SiteMapDisplay {
  public:
    // The panel's controls, in creation order.
    enum Control : std::uint8_t {
        TITLE,
        URL_LABEL,
        ADDRESS_FIELD,
        TREE,
        TYPE_LABEL,
        TYPE_FIELD,
        STATE_LABEL,
        STATE_FIELD,
        INNER_LINKS_LABEL,
        INNER_LINKS_FIELD,
        INNER_NOFOLLOW_LABEL,
        INNER_NOFOLLOW_FIELD,
        OUTER_LINKS_LABEL,
        OUTER_LINKS_FIELD,
        OUTER_NOFOLLOW_LABEL,
        OUTER_NOFOLLOW_FIELD,
        DATE_LABEL,
        DATE_FIELD,
        DATES_IN_MAP_LABEL,
        DATES_IN_MAP_BOX,
        FREQUENCY_LABEL,
        FREQUENCY_COMBO,
        PRIORITY_LABEL,
        PRIORITY_TRACK_BAR,
        PRIORITY_FIELD,
        MAP_NOTE_LABEL,
        MAP_NOTE_FIELD,
        CONTROL_COUNT
    };

    static constexpr char16_t CLASS_NAME[] = u"ExTreeSiteMapDlg";

    // selectedSource answers the source kind currently selected in the source panel; the
    // state field names page states by it.
    explicit SiteMapPanel(std::function<SourceKind()> selectedSource);
    SiteMapPanel(const SiteMapPanel&) = delete;
    SiteMapPanel& operator=(const SiteMapPanel&) = delete;
    ~SiteMapPanel() override;

    // Fills the descriptors of the panel window and of every control (title: the heading,
    // which must outlive the panel) and creates the tree's image list. No window is
    // created. False when the image list cannot be created.
    [[nodiscard]] bool Layout(InstanceHandle instance, FontHandle font, const char16_t* title);
    // Adds the six tree icons to the image list (after a successful Layout).
    [[nodiscard]] bool AddTreeIcons(InstanceHandle instance) { return view_.AddIcons(instance); }
    // Registers the window class (an existing one is kept), creates the panel as a child of
    // `parent` and its controls in order, and attaches the view to the tree as its mirror.
    // False when a window cannot be created; the panel window is then destroyed and the
    // descriptors cleared. Every control gets the font.
    [[nodiscard]] bool Create(WindowHandle parent);

    // SiteMapDisplay. ResetDisplay disables the tree, "Dates in Map", the change frequency and
    // the priority track bar, and empties every detail field; the combo box selection, the
    // track bar position and the box keep their values.
    void ResetDisplay() override;
    [[nodiscard]] bool Rebuild() override { return view_.Rebuild(); }
    void RepaintTree() override;

    // After a crawl: enables the controls that ResetDisplay disabled.
    void EnableEditing();
    // Selects the SITE node (when the tree has one) and shows its details.
    void SelectSiteNode();

    SiteTree& tree() { return tree_; }
    const SiteTree& tree() const { return tree_; }
    SiteTreeView& view() { return view_; }
    // 1 when the map writer adds last modification dates (at first); kept across crawls.
    std::uint8_t addLastModification() const { return addLastModification_; }
    // Sets "Dates in Map" and its box, as a project gives it.
    void SetAddLastModification(bool add);
    // Counts the user's edits stored so far (check boxes, change frequencies, priorities,
    // "Dates in Map"), so that the program can tell whether anything changed since a moment.
    std::uint64_t editCount() const { return editCount_; }
    // The panel window and its controls; 0 before Create and once destroyed.
    WindowHandle window() const { return panel_.window; }
    WindowHandle control(Control which) const { return controls_[which].window; }

    // The "ExTreeSiteMapDlg" window procedure.
    static LResult WindowProc(WindowHandle window, MessageId message, WParam wParam, LParam lParam);

  private:
    void Handle(MessageId message, WParam wParam, LParam lParam);
    void OnNotify(const NotifyHeader& header);
    void OnCheckToggled(std::uintptr_t node);
    void OnFrequencyChosen();
    void OnPriorityScroll(std::uint16_t code);
    void OnDatesInMapClicked();

    void ShowDetails(std::uint32_t index);
    // The change frequency and priority that apply to the item: a page's own, what all pages
    // below a branch share (nothing where they differ), what the map writes for the site.
    void ShowMapSettings(std::uint32_t index);
    void ShowPriority(int percent);
    // The item of the tree's selected node, or 0 when no node (or a stale one) is selected.
    std::uint32_t SelectedItem() const;
    // The item whose node is `node`, or 0.
    std::uint32_t ItemOfNode(std::uintptr_t node) const;
    void SetText(Control which, std::u16string_view text);
    void FillFrequencies();
    void AnchorControls();
    // Destroys the panel window (its controls go with it) and clears every descriptor.
    void DestroyWindows();
    // The controls are gone with the panel window: the tree stays, unshown.
    void ForgetWindows();

    SiteTree tree_;
    SiteTreeView view_{tree_};
    std::function<SourceKind()> selectedSource_;
    ControlDesc panel_;
    std::array<ControlDesc, CONTROL_COUNT> controls_{};
    // Dates go into the map unless the user unticks "Dates in Map".
    std::uint8_t addLastModification_ = 1;
    std::uint64_t editCount_ = 0;
    bool editingEnabled_ = false;
};

}  // namespace bw
