#pragma once
// The source panel ("ClientDlg"): the choice of source, the address, domain and folder
// inputs, "Parse Web Site", "Generate Site Map" and the page counter, with the validity flags
// that decide when Parse is enabled. The site-map panel and the log panel are its children,
// made by the program between its controls and its footer. What its buttons start is handed
// to the program through SourcePanelActions. User-interface thread only.

#include <functional>
#include <string>

#include "crawl/source_kind.h"
#include "crawl/source_panel.h"
#include "platform/window/control_desc.h"
#include "platform/window/window_types.h"

namespace bw {

inline constexpr char16_t SOURCE_PANEL_CLASS[] = u"ClientDlg";

// The texts of the panel's inputs, as a crawl's request is made from them.
struct SourceInputs {
    SourceKind kind = SourceKind::HTTP;
    std::u16string address;    // the HTTP address, or the FTP server
    std::u16string domain;     // "Site Domain:" (FTP and LOCAL)
    std::u16string localPath;  // "LOCAL PATH:" (LOCAL)
};

// What the panel's buttons and messages ask of the program.
struct SourcePanelActions {
    std::function<void()> parse;         // Parse in HTTP or LOCAL mode: run the crawl
    std::function<void()> parseFtp;      // Parse in FTP mode: ask for the login
    std::function<void()> ftpConfirmed;  // the login dialog was confirmed: run the crawl
    // The crawl has ended (WM_EX_CRAWL_FINISHED); answers whether it found pages for a map.
    std::function<bool()> crawlFinished;
    std::function<void()> generateMap;          // "Generate Site Map"
    std::function<WindowHandle()> ftpDialogId;  // the login dialog's id, 0 when none is open
};

class SourcePanelWindow final : public SourcePanel {
  public:
    SourcePanelWindow();
    ~SourcePanelWindow() override;
    SourcePanelWindow(const SourcePanelWindow&) = delete;
    SourcePanelWindow& operator=(const SourcePanelWindow&) = delete;

    // Fills the descriptors of the panel and its controls (strings 32 to 34). startDirectory
    // is where the folder choice starts. False when a string is missing.
    [[nodiscard]] bool Layout(InstanceHandle instance, FontHandle font,
                              std::u16string_view startDirectory, SourcePanelActions actions);
    // Creates the panel window under parent. False when it cannot be made.
    [[nodiscard]] bool CreateFrame(WindowHandle parent);
    // Creates the controls above the site map in HTTP mode, Parse disabled.
    [[nodiscard]] bool CreateSourceControls();
    // Creates "Compress (gzip)" (unchecked), "Generate Site Map" (disabled) and the page
    // counter with its title.
    [[nodiscard]] bool CreateFooter();
    // Destroys the panel and its children.
    void Destroy();

    // Rebuilds the mode-dependent controls for wanted. False, changing nothing, when wanted is
    // the current source; false when a control cannot be destroyed or created (the controls
    // stay as far as the switch got, the source and the radio buttons as they were). On
    // success the validity flags follow the edits' present texts and Parse is enabled
    // accordingly.
    [[nodiscard]] bool SwitchSource(SourceKind wanted);

    [[nodiscard]] SourceKind kind() const { return sourceKind; }
    // The inputs as they stand.
    [[nodiscard]] SourceInputs Inputs() const;
    // Shows inputs (a project's): switches to their source, fills the edits of that source
    // (a folder given counts as chosen) and enables Parse as they allow; "Generate Site Map"
    // is enabled when the tree has pages for the map. False when the switch fails.
    [[nodiscard]] bool ShowInputs(const SourceInputs& inputs, bool pagesToMap);
    // Whether "Compress (gzip)" is checked: the map is written as sitemap.xml.gz.
    [[nodiscard]] bool CompressMap() const;

    // Shows "processed / total"; a processed beyond total changes nothing.
    void ShowPageCounter(std::uint32_t processed, std::uint32_t total) override;
    void Repaint() override;

    static LResult Procedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam);

    ControlDesc frame;
    ControlDesc sourceTitleLabel;
    ControlDesc httpRadio;
    ControlDesc ftpRadio;
    ControlDesc localRadio;
    ControlDesc addressTitleLabel;
    ControlDesc httpUrlLabel;
    ControlDesc addressEdit;
    ControlDesc ftpUrlLabel;
    ControlDesc domainLabel;
    ControlDesc domainEdit;
    ControlDesc localPathLabel;
    ControlDesc localPathEdit;
    ControlDesc browseButton;
    ControlDesc parseButton;
    ControlDesc compressBox;
    ControlDesc generateButton;
    ControlDesc pageCounterTitle;
    ControlDesc pageCounterLabel;
    bool addressValid = false;
    bool domainValid = false;
    bool localPathValid = false;
    // The client area's size as the layout made it, which its children follow from.
    Size layoutClientSize;

  private:
    void OnCommand(std::uint16_t code, WindowHandle sender);
    void CheckAddress();
    void CheckDomain();
    // The local path counts once it names an existing folder, typed or chosen.
    void CheckLocalPath();
    void ChooseLocalFolder();
    void DeriveParseState();
    void EnableParseWhen(bool enable);
    // Gives the inputs of the current mode the names of their labels, for assistive
    // technology.
    void NameInputs();
    // Makes the inputs, their buttons and the footer follow the panel's size.
    void AnchorInputs();
    // Puts the inputs of the mode, re-created by a switch, back into the focus order.
    void OrderTabs();
    void Parse();
    // A crawl starts: every input that would change the tree or start another crawl is
    // disabled until EndCrawl.
    void LockInputs();
    void EndCrawl();
    ControlDesc& RadioOf(SourceKind kind);

    SourceKind sourceKind = SourceKind::HTTP;
    InstanceHandle instance = 0;
    FontHandle font = 0;
    std::u16string startDirectory;
    SourcePanelActions actions;
    std::u16string pageCounterText;
};

}  // namespace bw
