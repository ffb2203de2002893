#pragma once
// The "Crawl Options" dialog: how many fetches the HTTP crawl runs at once, the pause
// between its requests, and whether it verifies the certificates of https sites; and which
// pages every crawl reads and maps: whether robots.txt is obeyed, whether a folder's index
// file is named by the folder's address, and the user's exclusion rules (ExclusionRuleEditor).
// While it is open its owner is disabled. OK takes the fields into the options the crawls use
// (a pattern typed but not added is added first, and one that is refused keeps the dialog
// open) and keeps them in the user's settings file (a message box says so when the file cannot
// be written; the options hold for the run), or, for an open project's options, leaves them
// to the project's file; Cancel, or a close request from the window manager, changes nothing.
// Either sends the owner WM_EX_DIALOG_CLOSED (0, dialogId). User-interface thread only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crawl/http_crawl_settings.h"
#include "platform/window/control_desc.h"
#include "platform/window/window_types.h"
#include "settings/crawl_options.h"
#include "shell/exclusion_rule_editor.h"

namespace bw {

// The settings the dialog's fields give: a field that does not hold a whole number keeps the
// value of `shown`, and every value is brought into its range.
[[nodiscard]] HttpCrawlSettings SettingsOfFields(const HttpCrawlSettings& shown,
                                                 std::u16string_view connections,
                                                 std::u16string_view pauseMs, bool verify);

class CrawlOptionsDialog {
  public:
    CrawlOptionsDialog() = default;
    CrawlOptionsDialog(const CrawlOptionsDialog&) = delete;
    CrawlOptionsDialog& operator=(const CrawlOptionsDialog&) = delete;
    ~CrawlOptionsDialog();

    // Fills the descriptors (the dialog at 50, 50).
    void Layout(InstanceHandle instance, FontHandle font);
    // Shows options in the fields, the dialog beside the owner, and disables the owner; OK
    // changes options (which must outlive the dialog) and writes them to settingsFile, when
    // one is given. False when a window cannot be created: nothing stays on screen, the owner
    // stays enabled.
    [[nodiscard]] bool Open(WindowHandle owner, CrawlOptions& options,
                            std::optional<std::string> settingsFile);
    static LResult Procedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam);

    WindowHandle owner = 0;
    ControlDesc dialogWindow;
    WindowHandle dialogId = 0;
    ControlDesc connectionsLabel;
    ControlDesc connectionsEdit;
    ControlDesc pauseLabel;
    ControlDesc pauseEdit;
    ControlDesc verifyBox;
    ControlDesc verifyNote;
    ControlDesc pagesHeading;
    ControlDesc robotsBox;
    ControlDesc indexBox;
    ExclusionRuleEditor rules;
    ControlDesc okButton;
    ControlDesc cancelButton;

  private:
    // The controls, in creation order.
    std::vector<ControlDesc*> Controls();
    [[nodiscard]] bool CreateControls();
    void Confirm();
    void Close();

    CrawlOptions* options = nullptr;
    std::optional<std::string> settingsFile;
};

}  // namespace bw
