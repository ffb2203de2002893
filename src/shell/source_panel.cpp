#include "shell/source_panel.h"

#include <vector>

#include "platform/window/control_layout.h"
#include "platform/window/program_messages.h"
#include "platform/window/window_api.h"
#include "platform/window/window_styles.h"
#include "shell/address_validation.h"
#include "shell/application.h"
#include "shell/assign_string.h"
#include "shell/choose_folder.h"
#include "shell/string_table.h"

namespace bw {

namespace {

constexpr std::uint32_t CHILD = WS_CHILD | WS_VISIBLE;
constexpr char16_t FOLDER_CHOICE_TITLE[] = u"Locate the Web Site Image to Parse";

using Member = ControlDesc Application::*;

// A child window of the panel and the descriptor of the Application that it fills; WS_CHILD
// and WS_VISIBLE are added to the style.
struct MemberLayout {
    Member member;
    ControlLayout layout;
};

bool FillAll(Application& application, const std::vector<MemberLayout>& rows) {
    for (const MemberLayout& row : rows) {
        ControlLayout layout = row.layout;
        layout.style |= CHILD;
        if (!layout.FillInto(application.*row.member, application.instance, application.uiFont)) {
            return false;
        }
    }
    return true;
}

struct Switch {
    SourceKind from;
    SourceKind to;
    std::vector<Member> destroyed;
    std::vector<Member> created;
    bool clearsAddress;
};

const std::vector<Switch>& SwitchTable() {
    using A = Application;
    static const std::vector<Switch> table{
        {SourceKind::HTTP,
         SourceKind::FTP,
         {&A::httpUrlLabel},
         {&A::ftpUrlLabel, &A::domainLabel, &A::domainEdit},
         true},
        {SourceKind::HTTP,
         SourceKind::LOCAL,
         {&A::httpUrlLabel, &A::addressEdit},
         {&A::localPathLabel, &A::localPathEdit, &A::browseButton, &A::domainLabel, &A::domainEdit},
         false},
        {SourceKind::FTP,
         SourceKind::HTTP,
         {&A::ftpUrlLabel, &A::domainLabel, &A::domainEdit},
         {&A::httpUrlLabel},
         true},
        {SourceKind::FTP,
         SourceKind::LOCAL,
         {&A::ftpUrlLabel, &A::addressEdit},
         {&A::localPathLabel, &A::localPathEdit, &A::browseButton},
         false},
        {SourceKind::LOCAL,
         SourceKind::HTTP,
         {&A::localPathLabel, &A::localPathEdit, &A::browseButton, &A::domainLabel, &A::domainEdit},
         {&A::httpUrlLabel, &A::addressEdit},
         false},
        {SourceKind::LOCAL,
         SourceKind::FTP,
         {&A::localPathLabel, &A::localPathEdit, &A::browseButton},
         {&A::ftpUrlLabel, &A::addressEdit},
         false},
    };
    return table;
}

ControlDesc& RadioOf(Application& application, SourceKind kind) {
    switch (kind) {
        case SourceKind::FTP:
            return application.ftpRadio;
        case SourceKind::LOCAL:
            return application.localRadio;
        default:
            return application.httpRadio;
    }
}

void EnableParseWhen(Application& application, bool enable) {
    if (enable) application.parseButton.Enable();
}

// Parse may be enabled only through these three checks; each starts from its flag cleared
// and Parse disabled.
void CheckAddress(Application& application) {
    application.addressValid = false;
    application.parseButton.Disable();
    if (!ValidateAddressText(application.addressEdit.window)) return;
    application.addressValid = true;
    SourceKind kind = application.sourceKind;
    EnableParseWhen(application, kind == SourceKind::HTTP ||
                                     (kind == SourceKind::FTP && application.domainValid));
}

void CheckDomain(Application& application) {
    application.domainValid = false;
    application.parseButton.Disable();
    if (!ValidateAddressText(application.domainEdit.window)) return;
    application.domainValid = true;
    SourceKind kind = application.sourceKind;
    EnableParseWhen(application, (kind == SourceKind::FTP && application.addressValid) ||
                                     (kind == SourceKind::LOCAL && application.localPathValid));
}

void ChooseLocalFolder(Application& application) {
    application.localPathValid = false;
    application.parseButton.Disable();
    std::optional<std::u16string> folder;
    (void)AssignString(application.startDirectory, folder);
    if (!ChooseFolder(folder, FOLDER_CHOICE_TITLE) || !folder) return;
    SetWindowText(application.localPathEdit.window, *folder);
    application.localPathValid = true;
    EnableParseWhen(application, application.domainValid);
}

// After a switch the flags follow the edits that exist now, and Parse follows the flags.
void DeriveParseState(Application& application) {
    application.addressValid =
        application.addressEdit.window != 0 && ValidateAddressText(application.addressEdit.window);
    application.domainValid =
        application.domainEdit.window != 0 && ValidateAddressText(application.domainEdit.window);
    if (application.localPathEdit.window == 0 ||
        GetWindowTextLength(application.localPathEdit.window) == 0) {
        application.localPathValid = false;
    }
    bool enable = false;
    switch (application.sourceKind) {
        case SourceKind::HTTP:
            enable = application.addressValid;
            break;
        case SourceKind::FTP:
            enable = application.addressValid && application.domainValid;
            break;
        case SourceKind::LOCAL:
            enable = application.localPathValid && application.domainValid;
            break;
    }
    if (enable) {
        application.parseButton.Enable();
    } else {
        application.parseButton.Disable();
    }
}

void StartCrawl(Application& application) {
    // A second crawl cannot start until this one's end has been handled.
    application.parseButton.Disable();
    CrawlEnvironment environment = application.Environment();
    switch (application.sourceKind) {
        case SourceKind::HTTP:
            application.crawls.crawlHttp(
                HttpCrawlRequest{GetWindowTextString(application.addressEdit.window)}, environment);
            break;
        case SourceKind::LOCAL:
            application.crawls.crawlLocal(
                LocalCrawlRequest{GetWindowTextString(application.localPathEdit.window),
                                  GetWindowTextString(application.domainEdit.window)},
                environment);
            break;
        case SourceKind::FTP:
            break;
    }
}

void Parse(Application& application) {
    if (application.sourceKind == SourceKind::FTP) {
        (void)application.ftpDialog.Open(application.sourcePanel.window);
        return;
    }
    StartCrawl(application);
}

void StartFtpCrawl(Application& application) {
    application.parseButton.Disable();
    CrawlEnvironment environment = application.Environment();
    FtpCrawlRequest request{GetWindowTextString(application.addressEdit.window),
                            GetWindowTextString(application.domainEdit.window),
                            std::u16string(application.ftpDialog.UserName()),
                            std::u16string(application.ftpDialog.Password())};
    application.crawls.crawlFtp(request, environment);
}

void EndCrawl(Application& application) {
    application.siteMapPanel.EnableEditing();
    application.siteMapPanel.SelectSiteNode();
    application.generateButton.Enable();
    application.parseButton.Disable();
}

void OnCommand(Application& application, std::uint16_t code, WindowHandle sender) {
    if (code == BN_CLICKED) {
        if (sender == application.httpRadio.window) {
            (void)SwitchSource(application, SourceKind::HTTP);
        } else if (sender == application.ftpRadio.window) {
            (void)SwitchSource(application, SourceKind::FTP);
        } else if (sender == application.localRadio.window) {
            (void)SwitchSource(application, SourceKind::LOCAL);
        } else if (sender == application.browseButton.window) {
            ChooseLocalFolder(application);
        } else if (sender == application.parseButton.window) {
            Parse(application);
        } else if (sender == application.generateButton.window) {
            application.crawls.generateSiteMap(application);
        }
    } else if (code == EN_CHANGE) {
        if (sender == application.addressEdit.window) {
            CheckAddress(application);
        } else if (sender == application.domainEdit.window) {
            CheckDomain(application);
        }
    }
}

}  // namespace

bool LayoutSourceControls(Application& application) {
    const char16_t* sourceTitle = nullptr;
    const char16_t* addressTitle = nullptr;
    const char16_t* parseText = nullptr;
    if (!FindStringResource(application.instance, STRING_SOURCE_TITLE, sourceTitle) ||
        !FindStringResource(application.instance, STRING_ADDRESS_TITLE, addressTitle) ||
        !FindStringResource(application.instance, STRING_PARSE_BUTTON, parseText)) {
        return false;
    }
    using A = Application;
    constexpr std::uint32_t EDIT = ES_AUTOHSCROLL;
    return FillAll(
        application,
        {
            {&A::sourceTitleLabel, u"Static", sourceTitle, 0, 0, 10, 5, 400, 20},
            {&A::httpRadio, u"Button", u"HTTP", BS_RADIOBUTTON | WS_GROUP, 0, 10, 25, 80, 20},
            {&A::ftpRadio, u"Button", u"FTP", BS_RADIOBUTTON, 0, 90, 25, 80, 20},
            {&A::localRadio, u"Button", u"LOCAL", BS_RADIOBUTTON, 0, 170, 25, 80, 20},
            {&A::addressTitleLabel, u"Static", addressTitle, 0, 0, 10, 50, 400, 20},
            {&A::httpUrlLabel, u"Static", u"HTTP URL: http://", 0, 0, 10, 75, 115, 20},
            {&A::addressEdit, u"Edit", u"", EDIT, WS_EX_STATICEDGE, 125, 75, 700, 20},
            {&A::parseButton, u"Button", parseText, BS_DEFPUSHBUTTON, 0, 830, 75, 130, 50},
            {&A::ftpUrlLabel, u"Static", u"FTP URL:     ftp://", 0, 0, 10, 75, 115, 20},
            {&A::domainLabel, u"Static", u"Site Domain:", 0, 0, 10, 100, 115, 20},
            {&A::domainEdit, u"Edit", u"", EDIT, WS_EX_STATICEDGE, 125, 105, 700, 20},
            {&A::localPathLabel, u"Static", u"LOCAL PATH:", 0, 0, 10, 75, 115, 20},
            {&A::localPathEdit, u"Edit", u"", EDIT, WS_EX_STATICEDGE, 125, 75, 635, 20},
            {&A::browseButton, u"Button", u"...", BS_PUSHBUTTON, 0, 765, 75, 60, 25},
        });
}

void LayoutPanelFooter(Application& application) {
    using A = Application;
    (void)FillAll(application, {
                                   {&A::generateButton, u"Button", u"Generate Site Map",
                                    BS_PUSHBUTTON, 0, 760, 510, 200, 60},
                                   {&A::pageCounterLabel, u"Static", u"0 / 0", SS_CENTER,
                                    WS_EX_STATICEDGE, 760, 585, 200, 20},
                               });
}

bool SwitchSource(Application& application, SourceKind wanted) {
    SourceKind current = application.sourceKind;
    if (wanted == current) return false;
    for (const Switch& change : SwitchTable()) {
        if (change.from != current || change.to != wanted) continue;
        for (Member member : change.destroyed) {
            if (!(application.*member).Destroy()) return false;
        }
        for (Member member : change.created) {
            if (!(application.*member).Create(application.sourcePanel.window)) return false;
        }
        if (change.clearsAddress) application.addressEdit.ClearText();
        SendMessage(RadioOf(application, wanted).window, BM_SETCHECK, BST_CHECKED, 0);
        application.sourceKind = wanted;
        SendMessage(RadioOf(application, current).window, BM_SETCHECK, BST_UNCHECKED, 0);
        DeriveParseState(application);
        return true;
    }
    return false;
}

LResult ClientDlgProc(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    Application& application = *theApplication;
    switch (message) {
        case WM_COMMAND:
            OnCommand(application, HighWord(wParam), LParamToHandle(lParam));
            break;
        case WM_EX_DIALOG_CONFIRMED:
            if (application.ftpDialog.dialogId != 0 &&
                LParamToHandle(lParam) == application.ftpDialog.dialogId) {
                StartFtpCrawl(application);
            }
            break;
        case WM_EX_CRAWL_FINISHED:
            EndCrawl(application);
            break;
        default:
            break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace bw
