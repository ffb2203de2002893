// The source panel: its controls in each mode, the plausibility rule, the enabling of
// "Parse Web Site", the page counter, and the crawl entries and crawl end.

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "application_fixture.h"
#include "content/utf8_text.h"
#include "platform/window/program_messages.h"
#include "platform/window/window_api.h"
#include "platform/window/window_services.h"
#include "servers/temp_dir.h"
#include "shell/address_validation.h"
#include "shell/source_panel_window.h"
#include "sitetree/site_tree.h"
#include "ui_support/ui_actions.h"

namespace bw {
namespace {

TEST(AddressValidation, AcceptsAndRefusesAsTheRuleSays) {
    struct Case {
        std::u16string text;
        bool accepted;
    };
    const Case cases[] = {
        {u"ab.cdef.ghi", true},
        {u"cdef.ghi", true},
        {u"a.ghi", true},
        {u"cdef.gh/", true},
        {u"http://ab.cdef.ghi", true},
        {u"ab.c", false},
        {u"abc.d", false},
        {u"abc.defgh", false},
        {u"cdef.c/", false},
        {u"a.b.ghi", false},
        {u".cdef.ghi", false},
        {u"10.0.0.100", true},  // an IPv4 address names its server
        {u"192.0.2.7:2121", true},
        {u"ftp.example.com:2121", true},
        {u"www.example.test:8080/index.html", true},
        {u"http://localhost.test:80/", true},
        {u"10.0.0", false},
        {u"10.0.0.256", false},
        {u"abc.defgh:21", false},  // a port does not make a name plausible
        {u"cdef.ghi:123456", false},
        {u"nodots", false},
        {u"", false},
        {u"ab.cd/x.y", true},  // a first slash before the last dot is not tested
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsPlausibleAddress(c.text), c.accepted)
            << std::string(c.text.begin(), c.text.end());
    }
    std::u16string longest = u"www.example.test/" + std::u16string(289 - 17, u'a');
    ASSERT_EQ(longest.size(), 289u);
    EXPECT_TRUE(IsPlausibleAddress(longest));
    EXPECT_FALSE(IsPlausibleAddress(longest + u"a"));
}

class SourcePanelTest : public test::ApplicationTest {
  protected:
    void SetUp() override {
        ApplicationTest::SetUp();
        Application& app = *application;
        // Files one page of www.example.test when pagesFound says so.
        app.crawls.entries.crawlHttp = [this](const HttpCrawlRequest&,
                                              const CrawlEnvironment& environment) {
            crawlsRun.push_back("http");
            (void)environment.tree.Reset();
            if (!pagesFound) return;
            ASSERT_TRUE(environment.tree.CreateSite(u"www.example.test", true));
            ASSERT_TRUE(
                environment.tree.AddAddress(u"www.example.test/a.html", AddressOrigin::FROM_SERVER)
                    .filed());
        };
        app.crawls.entries.crawlLocal = [this](const LocalCrawlRequest&, const CrawlEnvironment&) {
            crawlsRun.push_back("local");
        };
        app.crawls.entries.crawlFtp = [this](const FtpCrawlRequest& request,
                                             const CrawlEnvironment& environment) {
            crawlsRun.push_back("ftp");
            ftpUser = request.userName;
            environment.progress.Close();
        };
        programMap = app.generateSiteMap;
        app.generateSiteMap = [this] { crawlsRun.push_back("map"); };
    }
    void TearDown() override {
        ReplaceFolderDialog({});
        ApplicationTest::TearDown();
    }
    void Switch(SourceKind kind) {
        Application& app = *application;
        ControlDesc& radio = kind == SourceKind::HTTP  ? app.sourcePanel.httpRadio
                             : kind == SourceKind::FTP ? app.sourcePanel.ftpRadio
                                                       : app.sourcePanel.localRadio;
        test::Click(radio.window);
    }
    // The next folder choices answer folder.
    void ChooseFolderAnswer(const std::u16string& folder) {
        ReplaceFolderDialog([folder](const FolderRequest&, std::u16string& chosen) {
            chosen = folder;
            return true;
        });
    }
    std::u16string SiteFolder() const { return Utf8ToWide(site.Path()); }
    bool ParseEnabled() { return IsWindowEnabled(application->sourcePanel.parseButton.window); }

    std::vector<std::string> crawlsRun;
    std::u16string ftpUser;
    // What "Generate Site Map" runs in the program.
    std::function<void()> programMap;
    bool pagesFound = true;
    test::TempDir site;
};

TEST_F(SourcePanelTest, EachSwitchLeavesExactlyTheControlsOfItsMode) {
    using A = SourcePanelWindow;
    const std::vector<ControlDesc A::*> modeControls{
        &A::httpUrlLabel, &A::addressEdit,    &A::ftpUrlLabel,   &A::domainLabel,
        &A::domainEdit,   &A::localPathLabel, &A::localPathEdit, &A::browseButton};
    auto existing = [&] {
        std::vector<bool> exists;
        for (auto member : modeControls)
            exists.push_back(IsWindow((application->sourcePanel.*member).window));
        return exists;
    };
    const std::vector<bool> http{true, true, false, false, false, false, false, false};
    const std::vector<bool> ftp{false, true, true, true, true, false, false, false};
    const std::vector<bool> local{false, false, false, true, true, true, true, true};
    struct Step {
        SourceKind to;
        const std::vector<bool>* controls;
    };
    // Every one of the six switches, once.
    const Step steps[] = {{SourceKind::FTP, &ftp},     {SourceKind::HTTP, &http},
                          {SourceKind::LOCAL, &local}, {SourceKind::FTP, &ftp},
                          {SourceKind::LOCAL, &local}, {SourceKind::HTTP, &http}};
    EXPECT_EQ(existing(), http);
    for (const Step& step : steps) {
        Switch(step.to);
        EXPECT_EQ(application->sourcePanel.kind(), step.to);
        EXPECT_EQ(existing(), *step.controls) << "to " << static_cast<int>(step.to);
        for (SourceKind kind : {SourceKind::HTTP, SourceKind::FTP, SourceKind::LOCAL}) {
            ControlDesc& radio = kind == SourceKind::HTTP  ? application->sourcePanel.httpRadio
                                 : kind == SourceKind::FTP ? application->sourcePanel.ftpRadio
                                                           : application->sourcePanel.localRadio;
            EXPECT_EQ(SendMessage(radio.window, BM_GETCHECK, 0, 0) == BST_CHECKED, kind == step.to);
        }
    }
    EXPECT_FALSE(application->sourcePanel.SwitchSource(SourceKind::HTTP))
        << "the current mode changes nothing";
}

TEST_F(SourcePanelTest, HttpAddressEnablesParseAndFtpNeedsAddressAndDomainInEitherOrder) {
    Application& app = *application;
    SetWindowText(app.sourcePanel.addressEdit.window, u"www.example.test/index.html");
    EXPECT_TRUE(ParseEnabled());
    Switch(SourceKind::FTP);
    EXPECT_EQ(GetWindowTextString(app.sourcePanel.addressEdit.window), u"");
    EXPECT_FALSE(ParseEnabled());
    SetWindowText(app.sourcePanel.domainEdit.window, u"www.example.test");
    EXPECT_FALSE(ParseEnabled());
    SetWindowText(app.sourcePanel.addressEdit.window, u"ftp.example.test");
    EXPECT_TRUE(ParseEnabled());
    SetWindowText(app.sourcePanel.domainEdit.window, u"bad");
    EXPECT_FALSE(ParseEnabled());
}

TEST_F(SourcePanelTest, LocalNeedsAChosenFolderAndADomainInEitherOrder) {
    Application& app = *application;
    Switch(SourceKind::LOCAL);
    ChooseFolderAnswer(SiteFolder());
    test::Click(app.sourcePanel.browseButton.window);
    EXPECT_EQ(GetWindowTextString(app.sourcePanel.localPathEdit.window), SiteFolder());
    EXPECT_FALSE(ParseEnabled()) << "no domain yet";
    SetWindowText(app.sourcePanel.domainEdit.window, u"www.example.test");
    EXPECT_TRUE(ParseEnabled());

    TearDown();
    SetUp();
    Switch(SourceKind::LOCAL);
    SetWindowText(application->sourcePanel.domainEdit.window, u"www.example.test");
    EXPECT_FALSE(ParseEnabled()) << "no folder yet";
    ReplaceFolderDialog([](const FolderRequest&, std::u16string&) { return false; });
    test::Click(application->sourcePanel.browseButton.window);
    EXPECT_FALSE(ParseEnabled()) << "a cancelled choice chooses nothing";
    ChooseFolderAnswer(SiteFolder());
    test::Click(application->sourcePanel.browseButton.window);
    EXPECT_TRUE(ParseEnabled());
}

// A path typed into LOCAL PATH counts as chosen once it names a folder that exists.
TEST_F(SourcePanelTest, ATypedLocalPathCountsOnceItNamesAnExistingFolder) {
    Application& app = *application;
    ASSERT_TRUE(site.WriteFile("index.html", "<p>x</p>"));
    Switch(SourceKind::LOCAL);
    SetWindowText(app.sourcePanel.domainEdit.window, u"www.example.test");
    const struct {
        std::u16string typed;
        bool chosen;
    } cases[] = {
        {SiteFolder(), true},
        {SiteFolder() + u"/", true},
        {SiteFolder() + u"/no-such-folder", false},
        {SiteFolder() + u"/index.html", false},
        {u"", false},
    };
    for (const auto& c : cases) {
        SetWindowText(app.sourcePanel.localPathEdit.window, u"");
        test::TypeText(app.sourcePanel.localPathEdit.window, c.typed);
        EXPECT_EQ(ParseEnabled(), c.chosen) << WideToUtf8(c.typed);
        EXPECT_EQ(app.sourcePanel.localPathValid, c.chosen);
    }
}

// Each folder choice opens where the user chose last for the same purpose, in this run and
// the next; the first one in the start directory.
TEST_F(SourcePanelTest, FolderChoiceStartsWhereTheUserLastChoseItAlsoInTheNextRun) {
    Switch(SourceKind::LOCAL);
    std::vector<std::u16string> initialFolders;
    ReplaceFolderDialog([&](const FolderRequest& request, std::u16string& chosen) {
        initialFolders.push_back(request.initialFolder);
        EXPECT_EQ(request.owner, application->sourcePanel.frame.window);
        chosen = SiteFolder();
        return true;
    });
    const std::u16string startDirectory = application->startDirectory;
    test::Click(application->sourcePanel.browseButton.window);
    test::Click(application->sourcePanel.browseButton.window);
    // The next run, without the fixture's clean slate.
    application.reset();
    application = std::make_unique<Application>(0);
    ASSERT_TRUE(application->CreateWindows());
    Switch(SourceKind::LOCAL);
    test::Click(application->sourcePanel.browseButton.window);
    EXPECT_EQ(initialFolders,
              (std::vector<std::u16string>{startDirectory, SiteFolder(), SiteFolder()}));
}

TEST_F(SourcePanelTest, AValidityFlagFollowsAnEditMadeEmptyByASwitch) {
    Application& app = *application;
    Switch(SourceKind::FTP);
    SetWindowText(app.sourcePanel.domainEdit.window, u"www.example.test");
    Switch(SourceKind::HTTP);
    Switch(SourceKind::FTP);
    SetWindowText(app.sourcePanel.addressEdit.window, u"ftp.example.test");
    EXPECT_FALSE(app.sourcePanel.domainValid);
    EXPECT_FALSE(ParseEnabled()) << "the re-created domain edit is empty";

    Switch(SourceKind::LOCAL);
    ChooseFolderAnswer(SiteFolder());
    test::Click(app.sourcePanel.browseButton.window);
    SetWindowText(app.sourcePanel.domainEdit.window, u"www.example.test");
    EXPECT_TRUE(ParseEnabled());
    Switch(SourceKind::HTTP);
    Switch(SourceKind::LOCAL);
    EXPECT_FALSE(app.sourcePanel.localPathValid) << "the re-created path edit is empty";
    EXPECT_FALSE(ParseEnabled());
}

// The end of a crawl offers "Generate Site Map" when the crawl found pages, and Parse again
// for the same address.
TEST_F(SourcePanelTest, ParseRunsTheCrawlOfTheModeAndItsEndOffersGenerateForPagesFound) {
    Application& app = *application;
    SetWindowText(app.sourcePanel.addressEdit.window, u"www.example.test");
    test::Click(app.sourcePanel.parseButton.window);
    EXPECT_EQ(crawlsRun, std::vector<std::string>{"http"});
    EXPECT_FALSE(ParseEnabled()) << "no second crawl before this one's end";
    EXPECT_FALSE(IsWindowEnabled(app.sourcePanel.generateButton.window));

    app.progressDialog.Progress().Close();  // the progress dialog's OK
    EXPECT_TRUE(IsWindowEnabled(app.sourcePanel.generateButton.window));
    EXPECT_TRUE(ParseEnabled()) << "the same address can be crawled again";
    test::Click(app.sourcePanel.generateButton.window);
    EXPECT_EQ(crawlsRun, (std::vector<std::string>{"http", "map"}));

    pagesFound = false;
    test::Click(app.sourcePanel.parseButton.window);
    app.progressDialog.Progress().Close();
    EXPECT_FALSE(IsWindowEnabled(app.sourcePanel.generateButton.window))
        << "nothing found, no map to generate";
    EXPECT_TRUE(ParseEnabled());
}

TEST_F(SourcePanelTest, CompressBoxMakesGenerateWriteTheMapGzipCompressed) {
    Application& app = *application;
    SiteTree& tree = app.siteMapPanel.tree();
    ASSERT_TRUE(tree.CreateSite(u"www.example.test", true));
    ASSERT_TRUE(tree.AddAddress(u"www.example.test/a.html", AddressOrigin::FROM_SERVER).filed());
    test::TempDir folder;
    ChooseFolderAnswer(Utf8ToWide(folder.Path()));
    const WindowHandle box = app.sourcePanel.compressBox.window;
    ASSERT_TRUE(IsWindow(box));
    EXPECT_FALSE(app.sourcePanel.CompressMap());

    test::Click(box);
    EXPECT_TRUE(app.sourcePanel.CompressMap());
    programMap();
    EXPECT_TRUE(std::filesystem::exists(folder.Path() + "/sitemap.xml.gz"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/sitemap.xml"));

    test::Click(box);
    EXPECT_FALSE(app.sourcePanel.CompressMap());
    programMap();
    EXPECT_TRUE(std::filesystem::exists(folder.Path() + "/sitemap.xml"));
}

TEST_F(SourcePanelTest, FtpParseOpensTheDialogWhoseConfirmationStartsTheCrawl) {
    Application& app = *application;
    Switch(SourceKind::FTP);
    SetWindowText(app.sourcePanel.addressEdit.window, u"ftp.example.test");
    SetWindowText(app.sourcePanel.domainEdit.window, u"www.example.test");
    test::Click(app.sourcePanel.parseButton.window);
    ASSERT_TRUE(IsWindow(app.ftpDialog.dialogId));
    EXPECT_FALSE(IsWindowEnabled(app.sourcePanel.frame.window));
    test::SaveScreenshot(app.ftpDialog.dialogId, "ftp_dialog");

    SendMessage(app.sourcePanel.frame.window, WM_EX_DIALOG_CONFIRMED, 1,
                HandleToLParam(app.mainWindow.frame.window));
    EXPECT_TRUE(crawlsRun.empty()) << "a foreign handle does nothing";

    SetWindowText(app.ftpDialog.userEdit.window, u"anna");
    SetWindowText(app.ftpDialog.passwordEdit.window, u"secret");
    test::Click(app.ftpDialog.okButton.window);
    EXPECT_EQ(crawlsRun, std::vector<std::string>{"ftp"});
    EXPECT_EQ(ftpUser, u"anna");
    EXPECT_TRUE(IsWindowEnabled(app.sourcePanel.frame.window));
    EXPECT_TRUE(ParseEnabled()) << "the early end was handled";
    EXPECT_FALSE(IsWindowEnabled(app.sourcePanel.generateButton.window)) << "nothing found";
}

TEST_F(SourcePanelTest, PageCounterNeverShowsMoreDoneThanTotal) {
    Application& app = *application;
    app.sourcePanel.ShowPageCounter(3, 57);
    EXPECT_EQ(GetWindowTextString(app.sourcePanel.pageCounterLabel.window), u"3 / 57");
    app.sourcePanel.ShowPageCounter(58, 57);
    EXPECT_EQ(GetWindowTextString(app.sourcePanel.pageCounterLabel.window), u"3 / 57");
    app.sourcePanel.ShowPageCounter(4294967295u, 4294967295u);
    EXPECT_EQ(GetWindowTextString(app.sourcePanel.pageCounterLabel.window),
              u"4294967295 / 4294967295");
}

TEST_F(SourcePanelTest, PicturesOfTheMainWindowInEachMode) {
    Application& app = *application;
    SetWindowText(app.sourcePanel.addressEdit.window, u"www.example.test/index.html");
    test::SaveScreenshot(app.mainWindow.frame.window, "main_window_http");
    Switch(SourceKind::FTP);
    SetWindowText(app.sourcePanel.addressEdit.window, u"ftp.example.test");
    SetWindowText(app.sourcePanel.domainEdit.window, u"www.example.test");
    test::SaveScreenshot(app.mainWindow.frame.window, "main_window_ftp");
    Switch(SourceKind::LOCAL);
    ChooseFolderAnswer(SiteFolder());
    test::Click(app.sourcePanel.browseButton.window);
    test::SaveScreenshot(app.mainWindow.frame.window, "main_window_local");
    EXPECT_TRUE(ParseEnabled());
}

}  // namespace
}  // namespace bw
