#pragma once
// The desktop program's parts, put together: the main window, the source panel, the site-map
// panel, the processing log with its panel, the FTP login and progress dialogs, and what
// Parse and "Generate Site Map" run. One instance lives from start-up to the end of the entry
// point; each window's procedure reaches its own part through the window's record.
// A crawl runs on the window thread, inside the Parse that starts it, serving the event loop
// as it goes (DesktopCrawlControl); a second crawl cannot start meanwhile. A close request
// for the main window during a crawl asks whether to stop the crawl and quit; the window
// closes once the stopped crawl has returned; without a crawl, a close request with unsaved
// project changes asks first. The File menu's project commands wait while a crawl runs.
// User-interface thread only.

#include <functional>
#include <string>

#include "crawl/crawl_environment.h"
#include "ftpcrawl/window/ftp_credentials_dialog.h"
#include "platform/window/window_types.h"
#include "reporting/processing_log.h"
#include "reporting/window/log_panel.h"
#include "reporting/window/progress_dialog.h"
#include "shell/crawl_launcher.h"
#include "shell/crawl_options_dialog.h"
#include "shell/desktop_crawl_control.h"
#include "shell/main_window.h"
#include "shell/project_session.h"
#include "shell/source_panel_window.h"
#include "sitetree/panel/site_map_panel.h"

namespace bw {

inline constexpr std::size_t START_DIRECTORY_CAPACITY = 300;

// Registers the main window class (named by the class-name text, with the program icons and
// menu 109) and "ClientDlg". False when either cannot be registered.
[[nodiscard]] bool RegisterApplicationClasses(InstanceHandle instance);

class Application {
  public:
    // Stores instance and the current directory, runs Initialise and, when it succeeds,
    // opens "LOG.txt" in the start directory (when it cannot, the log panel will say why and
    // the program goes on without it). initialised tells whether the program may go on; when
    // it is false nothing was shown or created.
    explicit Application(InstanceHandle instance);
    // Destroys what is left of the windows; the log closes "LOG.txt".
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Fills every descriptor and prepares the panels and dialogs; creates no window. False
    // when the screen is smaller than 1024 x 768 (startProblem then says so) or a string it
    // needs is missing.
    [[nodiscard]] bool Initialise();
    // Creates and shows the windows. On the first failure destroys the source panel and the
    // main window (as far as they exist) and answers false.
    [[nodiscard]] bool CreateWindows();
    // The objects a crawl driver works with.
    CrawlEnvironment Environment();

    bool initialised = false;
    // Why the program cannot start, for the user; empty when it can, or nothing can be said.
    std::u16string startProblem;
    InstanceHandle instance = 0;
    FontHandle uiFont = 0;
    std::u16string startDirectory;
    MainWindow mainWindow;
    SourcePanelWindow sourcePanel;
    // Names page states by the source chosen in the source panel.
    SiteMapPanel siteMapPanel{[this] { return sourcePanel.kind(); }};
    ProcessingLog processingLog;
    LogPanel logPanel;
    FtpCredentialsDialog ftpDialog;
    ProgressDialog progressDialog;
    DesktopCrawlControl crawlControl{[this] { progressDialog.Progress().UpdateElapsedTime(); }};
    CrawlLauncher crawls;
    // The crawl options and the file that keeps them between runs.
    CrawlOptionsDialog optionsDialog;
    std::string settingsFile;
    // The project shown, with the File menu's project commands.
    ProjectSession projects{{mainWindow, sourcePanel, siteMapPanel, processingLog, ftpDialog,
                             startDirectory, crawls, settingsFile}};
    // What "Generate Site Map" runs; replaceable by tests.
    std::function<void()> generateSiteMap;

  private:
    void OpenLogFile();
    [[nodiscard]] bool CreateSourceControls();
    void AnchorPanels();
    SourcePanelActions PanelActions();
    // Runs a crawl through launch, unless one runs already; closes the main window after it
    // when the user asked to quit meanwhile.
    void RunCrawl(const std::function<void()>& launch);
    // The main window's close rule: at once without a crawl; during one, after the user
    // agreed to stop it.
    bool MayClose();

    bool quitAfterCrawl = false;
    bool askingToQuit = false;
};

}  // namespace bw
