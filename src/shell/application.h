#pragma once
// The application object: owns every window descriptor of the main window and the source
// panel, the panels and dialogs, and the small state the crawls share. One instance lives
// from start-up to the end of the entry point; window procedures reach it through
// theApplication. User-interface thread only.

#include <array>
#include <optional>
#include <string>

#include "crawl/crawl_environment.h"
#include "crawl/source_kind.h"
#include "ftpcrawl/window/ex_ftp_modal_dlg_wnd.h"
#include "platform/window/control_desc.h"
#include "reporting/processing_log.h"
#include "reporting/window/log_panel.h"
#include "reporting/window/progress_dialog.h"
#include "shell/about_dialog.h"
#include "shell/crawl_entry_points.h"
#include "shell/source_inputs.h"
#include "sitetree/panel/site_map_panel.h"

namespace bw {

inline constexpr std::size_t RESOURCE_TEXT_CAPACITY = 100;  // title and class-name buffers
inline constexpr std::size_t START_DIRECTORY_CAPACITY = 300;

// The window title (string 103) and the main window class name (string 109), cut to 99
// units; filled by the entry point before the classes are registered.
struct ResourceTexts {
    std::array<char16_t, RESOURCE_TEXT_CAPACITY> title{};
    std::array<char16_t, RESOURCE_TEXT_CAPACITY> className{};
};
ResourceTexts& ProgramTexts();

class Application {
  public:
    // Clears every descriptor, stores instance and the current directory, runs Initialise
    // and, when it succeeds, opens "LOG.txt" in the start directory. initialised tells
    // whether the program may go on; when it is false nothing was shown or created.
    explicit Application(InstanceHandle instance);
    // Destroys what is left of the windows; the log closes "LOG.txt".
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Fills every descriptor and prepares the panels and dialogs; creates no window. False
    // when the screen is smaller than 1024 x 768 or a string it needs is missing.
    [[nodiscard]] bool Initialise();
    // Creates and shows the windows. On the first failure destroys the source panel and the
    // main window (as far as they exist) and answers false.
    [[nodiscard]] bool CreateWindows();
    // Shows "done / total" in the page counter; false, changing nothing, when done > total.
    [[nodiscard]] bool ShowPageCounter(std::uint32_t done, std::uint32_t total);
    // The objects a crawl driver works with.
    CrawlEnvironment Environment();

    bool initialised = false;
    InstanceHandle instance = 0;
    FontHandle uiFont = 0;
    ControlDesc mainWindow;
    WindowHandle statusBar = 0;
    ControlDesc sourcePanel;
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
    // Names page states by the source chosen in the source panel.
    SiteMapPanel siteMapPanel{[this] { return sourceKind; }};
    ProcessingLog processingLog;
    LogPanel logPanel;
    ControlDesc generateButton;
    ControlDesc pageCounterLabel;
    ExFTPModalDlgWnd ftpDialog;
    ExSiteMapProgrsrDlg progressDialog;
    ExAboutWnd aboutDialog;
    std::u16string startDirectory;
    // The source chosen in the panel.
    SourceKind sourceKind = SourceKind::HTTP;
    bool addressValid = false;
    bool domainValid = false;
    bool localPathValid = false;
    SourceInputs sourceInputs{*this};
    CrawlEntryPoints crawls = ProgramCrawlEntryPoints();

  private:
    void ClearDescriptors();
    [[nodiscard]] bool LayoutMainWindow();
    [[nodiscard]] bool CreateSourceControls();
    std::u16string pageCounterText;
};

extern Application* theApplication;

}  // namespace bw
