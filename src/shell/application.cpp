#include "shell/application.h"

#include <filesystem>
#include <system_error>

#include "platform/window/fonts.h"
#include "platform/window/window_api.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_services.h"
#include "platform/window/window_styles.h"
#include "shell/main_window.h"
#include "shell/source_panel.h"
#include "shell/string_table.h"

namespace bw {

Application* theApplication = nullptr;

namespace {

constexpr int MINIMUM_SCREEN_WIDTH = 1024;
constexpr int MINIMUM_SCREEN_HEIGHT = 768;

std::u16string CurrentDirectory() {
    std::error_code error;
    std::filesystem::path current = std::filesystem::current_path(error);
    if (error) return {};
    std::u16string directory = current.u16string();
    return directory.size() < START_DIRECTORY_CAPACITY ? directory : std::u16string();
}

}  // namespace

ResourceTexts& ProgramTexts() {
    static ResourceTexts texts;
    return texts;
}

Application::Application(InstanceHandle newInstance) {
    ClearDescriptors();
    instance = newInstance;
    startDirectory = CurrentDirectory();
    initialised = Initialise();
    if (initialised) (void)processingLog.OpenLogFile(startDirectory);
}

Application::~Application() {
    processingLog.ClearLog();
    processingLog.AttachView(nullptr);
    (void)sourcePanel.Destroy();
    (void)mainWindow.Destroy();
    (void)siteMapPanel.tree().Reset();
    DeleteFont(uiFont);
}

void Application::ClearDescriptors() {
    for (ControlDesc* desc :
         {&mainWindow, &sourcePanel, &sourceTitleLabel, &httpRadio, &ftpRadio, &localRadio,
          &addressTitleLabel, &httpUrlLabel, &addressEdit, &ftpUrlLabel, &domainLabel, &domainEdit,
          &localPathLabel, &localPathEdit, &browseButton, &parseButton, &generateButton,
          &pageCounterLabel}) {
        desc->Clear();
    }
}

bool Application::LayoutMainWindow() {
    return mainWindow.Fill(5, 5, 980, 700, ProgramTexts().className.data(), 0,
                           WS_SYSMENU | WS_MINIMIZEBOX, 0, ProgramTexts().title.data(), instance) &&
           sourcePanel.Fill(0, 0, 973, 620, SOURCE_PANEL_CLASS, WS_EX_CLIENTEDGE,
                            WS_CHILD | WS_VISIBLE, 0, u"", instance);
}

bool Application::Initialise() {
    LogFont font = GetStockVariableFont();
    font.faceName = u"Arial";
    font.height += 4;
    font.width -= 2;
    uiFont = CreateFontIndirect(font);

    auto screenWidth = static_cast<std::uint16_t>(GetSystemMetrics(SM_CXSCREEN));
    auto screenHeight = static_cast<std::uint16_t>(GetSystemMetrics(SM_CYSCREEN));
    if (screenWidth < MINIMUM_SCREEN_WIDTH || screenHeight < MINIMUM_SCREEN_HEIGHT) return false;

    if (!LayoutMainWindow() || !LayoutSourceControls(*this)) return false;
    const char16_t* siteMapTitle = nullptr;
    if (FindStringResource(instance, STRING_SITE_MAP_TITLE, siteMapTitle)) {
        if (siteMapPanel.Layout(instance, uiFont, siteMapTitle)) {
            (void)siteMapPanel.AddTreeIcons(instance);  // a missing icon only leaves it out
        }
    }
    logPanel.Layout(instance, uiFont);
    LayoutPanelFooter(*this);
    progressDialog.Layout(instance, uiFont);
    ftpDialog.Layout(instance, uiFont);
    const char16_t* aboutText = nullptr;
    const char16_t* banner = nullptr;
    return FindStringResource(instance, STRING_ABOUT_TEXT, aboutText) &&
           FindStringResource(instance, STRING_PRODUCT_BANNER, banner) &&
           aboutDialog.Layout(instance, uiFont, aboutText, banner);
}

bool Application::CreateSourceControls() {
    WindowHandle panel = sourcePanel.window;
    progressDialog.SetOwner(panel);
    if (!sourceTitleLabel.Create(panel) || !httpRadio.Create(panel) || !ftpRadio.Create(panel) ||
        !localRadio.Create(panel)) {
        return false;
    }
    SendMessage(httpRadio.window, BM_SETCHECK, BST_CHECKED, 0);
    sourceKind = SourceKind::HTTP;
    if (!addressTitleLabel.Create(panel) || !httpUrlLabel.Create(panel) ||
        !addressEdit.Create(panel) || !parseButton.Create(panel)) {
        return false;
    }
    parseButton.Disable();
    if (!siteMapPanel.Create(panel)) return false;
    siteMapPanel.ResetDisplay();
    if (!logPanel.CreateWindows(panel)) return false;
    processingLog.AttachView(&logPanel);
    if (!generateButton.Create(panel)) return false;
    generateButton.Disable();
    return pageCounterLabel.Create(panel);
}

bool Application::CreateWindows() {
    bool created = mainWindow.Create(0);
    if (created) {
        statusBar = CreateStatusWindow(WS_CHILD | WS_VISIBLE, u"", mainWindow.window, 0);
        created = statusBar != 0 && sourcePanel.Create(mainWindow.window) && CreateSourceControls();
    }
    if (!created) {
        (void)sourcePanel.Destroy();
        (void)mainWindow.Destroy();
        return false;
    }
    ShowWindow(mainWindow.window, SW_SHOW);
    UpdateWindow(mainWindow.window);
    return true;
}

bool Application::ShowPageCounter(std::uint32_t done, std::uint32_t total) {
    if (done > total) return false;
    std::string digits = std::to_string(done) + " / " + std::to_string(total);
    pageCounterText.assign(digits.begin(), digits.end());
    SetWindowText(pageCounterLabel.window, pageCounterText);
    return true;
}

CrawlEnvironment Application::Environment() {
    return CrawlEnvironment{siteMapPanel.tree(), processingLog, progressDialog.Progress(),
                            sourceInputs, siteMapPanel};
}

}  // namespace bw
