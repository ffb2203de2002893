#include "crawl_and_map.h"

#include <chrono>

#include <gtest/gtest.h>

#include "content/utf8_text.h"
#include "platform/window/window_api.h"
#include "platform/window/window_services.h"
#include "shell/application.h"
#include "tree_view_dump.h"
#include "ui_support/ui_actions.h"

namespace bw::test {

constexpr auto CRAWL_TIME_LIMIT = std::chrono::seconds(60);

void ConfirmCrawlAndWriteMap(Application& application, const std::string& mapFolder,
                             const std::string& screenshotName, CrawlOutcome& outcome) {
    // The crawl ran inside the click that started it; it ended at once or waits for OK.
    const WindowHandle okButton = application.progressDialog.OkButton();
    if (IsWindow(okButton)) {
        ASSERT_TRUE(WaitFor([okButton] { return IsWindowEnabled(okButton); }, CRAWL_TIME_LIMIT));
        Click(okButton);
        outcome.crawlConfirmed = true;
    }
    // The end has been handled once the inputs are back.
    ASSERT_TRUE(WaitFor(
        [&application] { return IsWindowEnabled(application.sourcePanel.addressEdit.window); }));
    ProcessEvents();
    (void)SaveScreenshot(application.mainWindow.frame.window, screenshotName);
    outcome.tree = WideToUtf8(DumpTreeView(application.siteMapPanel.control(SiteMapPanel::TREE)));
    outcome.logPanel = WideToUtf8(GetWindowTextString(application.logPanel.ViewWindow()));
    outcome.mapOffered = IsWindowEnabled(application.sourcePanel.generateButton.window);
    if (!outcome.mapOffered) return;

    const FolderService previous =
        ReplaceFolderDialog([&](const FolderRequest&, std::u16string& folder) {
            outcome.mapRequested = true;
            folder = Utf8ToWide(mapFolder);
            return true;
        });
    Click(application.sourcePanel.generateButton.window);
    (void)ReplaceFolderDialog(previous);
    outcome.logPanel = WideToUtf8(GetWindowTextString(application.logPanel.ViewWindow()));
}

}  // namespace bw::test
