#include "shell/crawl_options_dialog.h"

#include "platform/codepage/utf8.h"
#include "platform/window/program_messages.h"
#include "platform/window/window_api.h"
#include "platform/window/window_services.h"
#include "platform/window/window_styles.h"
#include "settings/settings_file.h"

namespace bw {

namespace {

constexpr char16_t CLASS_NAME[] = u"ExCrawlOptionsWnd";
constexpr char16_t TITLE[] = u"Crawl Options";
constexpr std::uint32_t CHILD = WS_CHILD | WS_VISIBLE;

// A whole number of at most nine digits.
bool ReadWholeNumber(std::u16string_view text, std::uint32_t& value) {
    if (text.empty() || text.size() > 9) return false;
    std::uint32_t number = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') return false;
        number = number * 10 + static_cast<std::uint32_t>(c - u'0');
    }
    value = number;
    return true;
}

std::u16string Decimal(std::uint32_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

void SetCheck(const ControlDesc& box, bool checked) {
    SendMessage(box.window, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool IsChecked(const ControlDesc& box) {
    return SendMessage(box.window, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

}  // namespace

HttpCrawlSettings SettingsOfFields(const HttpCrawlSettings& shown, std::u16string_view connections,
                                   std::u16string_view pauseMs, bool verify) {
    HttpCrawlSettings settings = shown;
    (void)ReadWholeNumber(connections, settings.connections);
    (void)ReadWholeNumber(pauseMs, settings.pauseMs);
    settings.verifyCertificates = verify;
    return settings.Clamped();
}

CrawlOptionsDialog::~CrawlOptionsDialog() { (void)SetWindowObject(dialogWindow.window, nullptr); }

void CrawlOptionsDialog::Layout(InstanceHandle instance, FontHandle font) {
    // Fixed rows, each with a height and a class name: every fill succeeds.
    auto fill = [&](ControlDesc& desc, std::uint16_t x, std::uint16_t y, std::uint16_t width,
                    std::uint16_t height, const char16_t* className, std::uint32_t exStyle,
                    std::uint32_t style, const char16_t* text) {
        (void)desc.Fill(x, y, width, height, className, exStyle, style, font, text, instance);
    };
    fill(dialogWindow, 50, 50, 560, 611, CLASS_NAME, WS_EX_DLGMODALFRAME, WS_VISIBLE | WS_CAPTION,
         TITLE);
    fill(connectionsLabel, 20, 15, 310, 20, u"Static", 0, CHILD, u"Fetches at once (1 to 16):");
    fill(connectionsEdit, 340, 13, 100, 24, u"Edit", WS_EX_STATICEDGE, CHILD | ES_AUTOHSCROLL, u"");
    fill(pauseLabel, 20, 47, 310, 20, u"Static", 0, CHILD,
         u"Pause between requests (ms, at most 60000):");
    fill(pauseEdit, 340, 45, 100, 24, u"Edit", WS_EX_STATICEDGE, CHILD | ES_AUTOHSCROLL, u"");
    fill(verifyBox, 20, 80, 520, 20, u"Button", 0, CHILD | BS_AUTOCHECKBOX,
         u"Verify the certificates of https sites");
    fill(verifyNote, 40, 103, 500, 40, u"Static", 0, CHILD | SS_EDITCONTROL,
         u"Clear it only for a staging site whose certificate you know; every crawl that "
         u"does not verify says so in its log.");
    fill(pagesHeading, 20, 153, 520, 20, u"Static", 0, CHILD,
         u"Which pages every crawl reads and maps:");
    fill(robotsBox, 20, 178, 520, 20, u"Button", 0, CHILD | BS_AUTOCHECKBOX,
         u"Obey the site's robots.txt");
    fill(indexBox, 20, 203, 520, 20, u"Button", 0, CHILD | BS_AUTOCHECKBOX,
         u"Name a folder's index file by the folder's address (local and FTP sites)");
    rules.Layout(instance, font, 236);
    constexpr std::uint16_t BUTTONS_Y = 236 + ExclusionRuleEditor::HEIGHT + 10;
    fill(okButton, 160, BUTTONS_Y, 100, 30, u"Button", 0, CHILD | BS_DEFPUSHBUTTON, u"OK");
    fill(cancelButton, 300, BUTTONS_Y, 100, 30, u"Button", 0, CHILD | BS_PUSHBUTTON, u"Cancel");
}

bool CrawlOptionsDialog::Open(WindowHandle newOwner, CrawlOptions& crawlOptions,
                              std::optional<std::string> file) {
    owner = newOwner;
    options = &crawlOptions;
    settingsFile = std::move(file);
    (void)RegisterWindowClass({CLASS_NAME, Procedure, 0, 0, 0, 0});  // kept from an earlier one
    dialogWindow.PlaceBesideOwner(owner);
    if (!dialogWindow.Create(owner)) return false;
    dialogId = dialogWindow.window;
    (void)SetWindowObject(dialogWindow.window, this);
    if (!CreateControls()) {
        dialogWindow.Clear();
        return false;
    }
    const HttpCrawlSettings& http = options->http;
    (void)SetWindowText(connectionsEdit.window, Decimal(http.connections));
    (void)SetWindowText(pauseEdit.window, Decimal(http.pauseMs));
    SetCheck(verifyBox, http.verifyCertificates);
    SetCheck(robotsBox, options->pageRules.obeyRobotsTxt);
    SetCheck(indexBox, options->pageRules.indexFileAsDirectory);
    rules.Show(options->pageRules.exclusionRules);
    EnableWindow(owner, false);
    return true;
}

std::vector<ControlDesc*> CrawlOptionsDialog::Controls() {
    std::vector<ControlDesc*> controls = {&connectionsLabel, &connectionsEdit, &pauseLabel,
                                          &pauseEdit,        &verifyBox,       &verifyNote,
                                          &pagesHeading,     &robotsBox,       &indexBox};
    for (ControlDesc* control : rules.Controls()) controls.push_back(control);
    controls.push_back(&okButton);
    controls.push_back(&cancelButton);
    return controls;
}

bool CrawlOptionsDialog::CreateControls() {
    for (ControlDesc* control : Controls()) {
        if (!control->Create(dialogWindow.window)) return false;
    }
    return true;
}

void CrawlOptionsDialog::Confirm() {
    if (!rules.AddTypedRule()) return;
    options->http = SettingsOfFields(options->http, GetWindowTextString(connectionsEdit.window),
                                     GetWindowTextString(pauseEdit.window), IsChecked(verifyBox));
    PageRuleSettings& pageRules = options->pageRules;
    pageRules.obeyRobotsTxt = IsChecked(robotsBox);
    pageRules.indexFileAsDirectory = IsChecked(indexBox);
    pageRules.exclusionRules = rules.rules();
    if (settingsFile && !SaveSettings(*settingsFile, *options)) {
        std::u16string text = u"The options could not be kept in ";
        AppendUtf8AsUtf16(settingsFile->empty() ? "the configuration folder" : *settingsFile, text);
        text += u"; they hold until the program ends.";
        (void)MessageBox(dialogWindow.window, text, TITLE, MB_ICONERROR);
    }
    Close();
}

void CrawlOptionsDialog::Close() {
    (void)SetWindowObject(dialogWindow.window, nullptr);
    (void)dialogWindow.Destroy();
    for (ControlDesc* control : Controls()) control->Forget();
    SendMessage(owner, WM_EX_DIALOG_CLOSED, 0, HandleToLParam(dialogId));
}

LResult CrawlOptionsDialog::Procedure(WindowHandle window, MessageId message, WParam wParam,
                                      LParam lParam) {
    if (CrawlOptionsDialog* dialog = WindowObject<CrawlOptionsDialog>(window)) {
        if (message == WM_CLOSE) {
            dialog->Close();
            return 0;
        }
        if (message == WM_COMMAND && HighWord(wParam) == BN_CLICKED) {
            const WindowHandle sender = LParamToHandle(lParam);
            if (sender == dialog->okButton.window) {
                dialog->Confirm();
            } else if (sender == dialog->cancelButton.window) {
                dialog->Close();
            } else {
                (void)dialog->rules.Command(sender, HighWord(wParam));
            }
        }
    }
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace bw
