#include "shell/application.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/files/format_system_error.h"
#include "platform/window/fonts.h"
#include "platform/window/image_lists.h"
#include "platform/window/window_api.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_services.h"
#include "settings/settings_file.h"
#include "shell/map_generation.h"
#include "shell/program_resources.h"
#include "shell/program_texts.h"
#include "shell/string_table.h"

namespace bw {

namespace {

constexpr char16_t QUIT_DURING_CRAWL_TEXT[] =
    u"A crawl is running. Stop it and quit Brindlewick?\n\nWhat the crawl has found so far "
    u"is not kept.";

constexpr int MINIMUM_SCREEN_WIDTH = 1024;
constexpr int MINIMUM_SCREEN_HEIGHT = 768;

std::u16string CurrentDirectory() {
    std::error_code error;
    std::filesystem::path current = std::filesystem::current_path(error);
    if (error) return {};
    std::u16string directory = current.u16string();
    return directory.size() < START_DIRECTORY_CAPACITY ? directory : std::u16string();
}

std::u16string Decimal(int value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// A scaled screen counts in its scaled pixels: 1920 x 1080 at 200 % offers 960 x 540.
std::u16string ScreenTooSmallText(int width, int height) {
    return u"Brindlewick needs a screen of at least " + Decimal(MINIMUM_SCREEN_WIDTH) + u" x " +
           Decimal(MINIMUM_SCREEN_HEIGHT) + u" pixels, and this one offers " + Decimal(width) +
           u" x " + Decimal(height) +
           u". Choose a higher resolution or a smaller scale for the screen, and start it "
           u"again.";
}

}  // namespace

bool RegisterApplicationClasses(InstanceHandle instance) {
    RegisterProgramMenu();
    WindowClass mainClass{ProgramTexts().className.data(),
                          MainWindow::Procedure,
                          0,
                          LoadIcon(instance, ICON_PROGRAM),
                          LoadIcon(instance, ICON_PROGRAM_SMALL),
                          MENU_MAIN};
    if (!RegisterWindowClass(mainClass)) return false;
    return RegisterWindowClass({SOURCE_PANEL_CLASS, SourcePanelWindow::Procedure, 0, 0, 0, 0});
}

Application::Application(InstanceHandle newInstance) {
    instance = newInstance;
    startDirectory = CurrentDirectory();
    settingsFile = UserSettingsFile();
    crawls.options = LoadSettings(settingsFile);
    mainWindow.openOptions = [this](WindowHandle owner) {
        // An open project keeps its own options (a staging site's unchecked certificates
        // among them), apart from the user's settings for every other crawl.
        (void)optionsDialog.Open(
            owner, crawls.options,
            projects.path().empty() ? std::optional(settingsFile) : std::nullopt);
    };
    generateSiteMap = [this] {
        GenerateMapOfPanel(mainWindow.frame.window, siteMapPanel, processingLog, sourcePanel,
                           startDirectory, sourcePanel.CompressMap());
    };
    mainWindow.mayClose = [this] { return MayClose(); };
    mainWindow.command = [this](std::uint16_t command) {
        if (!crawlControl.Running()) projects.Command(command);
    };
    progressDialog.SetStopHandler([this] { crawlControl.RequestStop(); });
    initialised = Initialise();
    if (initialised) OpenLogFile();
}

void Application::OpenLogFile() {
    if (!processingLog.OpenLogFile(startDirectory)) {
        (void)processingLog.AppendLine(
            u"LOG.txt is not kept: the start folder's path is too "
            u"long or unknown. The log stays in this panel only.");
        return;
    }
    if (processingLog.IsLogFileOpen()) return;
    const int error = processingLog.LogFileError();
    std::u16string reason;
    if (error == EWOULDBLOCK) {
        reason = u"another copy of Brindlewick keeps its log there";
    } else {
        FormatSystemError(error, reason);
    }
    (void)processingLog.AppendLine(u"LOG.txt could not be created in " + startDirectory + u": " +
                                   reason + u". The log stays in this panel only.");
}

Application::~Application() {
    processingLog.ClearLog();
    processingLog.AttachView(nullptr);
    sourcePanel.Destroy();
    mainWindow.Destroy();
    (void)siteMapPanel.tree().Reset();
    DeleteFont(uiFont);
}

bool Application::Initialise() {
    LogFont font = GetStockVariableFont();
    font.faceName = u"Arial";
    font.height += 4;
    font.width -= 2;
    uiFont = CreateFontIndirect(font);

    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (screenWidth < MINIMUM_SCREEN_WIDTH || screenHeight < MINIMUM_SCREEN_HEIGHT) {
        startProblem = ScreenTooSmallText(screenWidth, screenHeight);
        return false;
    }

    if (!mainWindow.Layout(instance, uiFont) ||
        !sourcePanel.Layout(instance, uiFont, startDirectory, PanelActions())) {
        return false;
    }
    const char16_t* siteMapTitle = nullptr;
    if (FindStringResource(instance, STRING_SITE_MAP_TITLE, siteMapTitle)) {
        if (siteMapPanel.Layout(instance, uiFont, siteMapTitle)) {
            (void)siteMapPanel.AddTreeIcons(instance);  // a missing icon only leaves it out
        }
    }
    logPanel.Layout(instance, uiFont);
    progressDialog.Layout(instance, uiFont);
    optionsDialog.Layout(instance, uiFont);
    ftpDialog.Layout(instance, uiFont);
    return true;
}

SourcePanelActions Application::PanelActions() {
    SourcePanelActions actions;
    actions.parse = [this] {
        RunCrawl([this] { crawls.Launch(sourcePanel.Inputs(), Environment()); });
    };
    actions.parseFtp = [this] {
        (void)ftpDialog.Open(sourcePanel.frame.window, projects.FtpUserName());
    };
    actions.ftpConfirmed = [this] {
        RunCrawl([this] {
            crawls.LaunchFtp(sourcePanel.Inputs(), ftpDialog.UserName(), ftpDialog.Password(),
                             Environment());
        });
        ftpDialog.WipePassword();
    };
    actions.crawlFinished = [this] {
        siteMapPanel.EnableEditing();
        siteMapPanel.SelectSiteNode();
        return siteMapPanel.tree().pageCount() > 0;
    };
    actions.generateMap = [this] { generateSiteMap(); };
    actions.ftpDialogId = [this] { return ftpDialog.dialogId; };
    return actions;
}

void Application::RunCrawl(const std::function<void()>& launch) {
    if (crawlControl.Running()) return;
    projects.CrawlStarting();
    crawlControl.Begin();
    launch();
    // Ran to its end: the progress dialog waits for OK, nobody stopped it, and it found pages
    // (a folder or host that gave nothing says nothing of the site's pages).
    const bool complete = progressDialog.Progress().IsOkEnabled() &&
                          !crawlControl.StopRequested() && siteMapPanel.tree().pageCount() > 0;
    crawlControl.End();
    projects.CrawlEnded(complete, progressDialog.DialogWindow() == 0);
    if (quitAfterCrawl) (void)PostMessage(mainWindow.frame.window, WM_CLOSE, 0, 0);
}

bool Application::MayClose() {
    // Who agreed to stop a crawl and quit has agreed to lose what it found, and no more.
    if (!crawlControl.Running()) {
        return (quitAfterCrawl && !projects.UnsavedBeforeLastCrawl()) ||
               projects.MayDiscardChanges();
    }
    if (askingToQuit) return false;
    askingToQuit = true;
    const int answer = MessageBox(mainWindow.frame.window, QUIT_DURING_CRAWL_TEXT,
                                  ProgramTexts().title.data(), MB_YESNO | MB_ICONQUESTION);
    askingToQuit = false;
    if (answer == IDYES) {
        quitAfterCrawl = true;
        crawlControl.RequestStop();
    }
    return false;
}

bool Application::CreateSourceControls() {
    progressDialog.SetOwner(sourcePanel.frame.window);
    if (!sourcePanel.CreateSourceControls()) return false;
    if (!siteMapPanel.Create(sourcePanel.frame.window)) return false;
    siteMapPanel.ResetDisplay();
    if (!logPanel.CreateWindows(sourcePanel.frame.window)) return false;
    processingLog.AttachView(&logPanel);
    return sourcePanel.CreateFooter();
}

bool Application::CreateWindows() {
    if (!mainWindow.Create() || !sourcePanel.CreateFrame(mainWindow.frame.window) ||
        !CreateSourceControls()) {
        sourcePanel.Destroy();
        mainWindow.Destroy();
        return false;
    }
    AnchorPanels();
    projects.Start();
    mainWindow.Show();
    return true;
}

// The source panel fills the main window; of the height it gains, the site map takes two
// thirds and the log the rest.
void Application::AnchorPanels() {
    constexpr float SITE_MAP_SHARE = 2.0f / 3.0f;
    Rect client;
    if (GetClientRect(mainWindow.frame.window, client)) {
        (void)SetWindowAnchoring(sourcePanel.frame.window, {.width = 1, .height = 1},
                                 {client.right, client.bottom});
    }
    const Size panelSize = sourcePanel.layoutClientSize;
    (void)SetWindowAnchoring(siteMapPanel.window(), {.width = 1, .height = SITE_MAP_SHARE},
                             panelSize);
    (void)SetWindowAnchoring(logPanel.PanelWindow(),
                             {.width = 1, .y = SITE_MAP_SHARE, .height = 1 - SITE_MAP_SHARE},
                             panelSize);
}

CrawlEnvironment Application::Environment() {
    return CrawlEnvironment{siteMapPanel.tree(), processingLog, progressDialog.Progress(),
                            sourcePanel,         siteMapPanel,  crawlControl};
}

}  // namespace bw
