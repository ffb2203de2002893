#include "shell/source_panel_window.h"

#include <optional>
#include <utility>
#include <vector>

#include "platform/codepage/utf8.h"
#include "platform/files/file_status.h"
#include "platform/window/control_layout.h"
#include "platform/window/program_messages.h"
#include "platform/window/window_api.h"
#include "platform/window/window_styles.h"
#include "shell/address_validation.h"
#include "shell/choose_folder.h"
#include "shell/string_table.h"

namespace bw {

namespace {

constexpr std::uint32_t CHILD = WS_CHILD | WS_VISIBLE;
constexpr char16_t FOLDER_CHOICE_TITLE[] = u"Locate the Web Site Image to Parse";

using Member = ControlDesc SourcePanelWindow::*;

// True when path, as typed or chosen, names a folder that exists.
bool NamesExistingFolder(std::u16string_view path) {
    std::string bytes;
    AppendUtf16AsUtf8(path, bytes);
    FileStatus status;
    return !bytes.empty() && StatusOf(bytes, status) && status.kind == FileKind::FOLDER;
}

// A child window of the panel and the descriptor that it fills; WS_CHILD and WS_VISIBLE are
// added to the style.
struct MemberLayout {
    Member member;
    ControlLayout layout;
};

bool FillAll(SourcePanelWindow& panel, InstanceHandle instance, FontHandle font,
             const std::vector<MemberLayout>& rows) {
    for (const MemberLayout& row : rows) {
        ControlLayout layout = row.layout;
        layout.style |= CHILD;
        if (!layout.FillInto(panel.*row.member, instance, font)) return false;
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
    using A = SourcePanelWindow;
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

}  // namespace

SourcePanelWindow::SourcePanelWindow() {
    for (ControlDesc* desc :
         {&frame, &sourceTitleLabel, &httpRadio, &ftpRadio, &localRadio, &addressTitleLabel,
          &httpUrlLabel, &addressEdit, &ftpUrlLabel, &domainLabel, &domainEdit, &localPathLabel,
          &localPathEdit, &browseButton, &parseButton, &compressBox, &generateButton,
          &pageCounterTitle, &pageCounterLabel}) {
        desc->Clear();
    }
}

SourcePanelWindow::~SourcePanelWindow() { Destroy(); }

void SourcePanelWindow::Destroy() {
    (void)SetWindowObject(frame.window, nullptr);
    (void)frame.Destroy();
}

bool SourcePanelWindow::Layout(InstanceHandle newInstance, FontHandle newFont,
                               std::u16string_view newStartDirectory,
                               SourcePanelActions newActions) {
    instance = newInstance;
    font = newFont;
    startDirectory = newStartDirectory;
    actions = std::move(newActions);
    const char16_t* sourceTitle = nullptr;
    const char16_t* addressTitle = nullptr;
    const char16_t* parseText = nullptr;
    if (!frame.Fill(0, 0, 973, 620, SOURCE_PANEL_CLASS, WS_EX_CLIENTEDGE, WS_CHILD | WS_VISIBLE, 0,
                    u"", instance) ||
        !FindStringResource(instance, STRING_SOURCE_TITLE, sourceTitle) ||
        !FindStringResource(instance, STRING_ADDRESS_TITLE, addressTitle) ||
        !FindStringResource(instance, STRING_PARSE_BUTTON, parseText)) {
        return false;
    }
    using A = SourcePanelWindow;
    constexpr std::uint32_t EDIT = ES_AUTOHSCROLL;
    return FillAll(
        *this, instance, font,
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
            {&A::compressBox, u"Button", u"Compress (gzip)", BS_AUTOCHECKBOX, 0, 760, 488, 200, 20},
            {&A::generateButton, u"Button", u"Generate Site Map", BS_PUSHBUTTON, 0, 760, 510, 200,
             45},
            {&A::pageCounterTitle, u"Static", u"Pages processed / found:", 0, 0, 760, 562, 200, 20},
            {&A::pageCounterLabel, u"Static", u"0 / 0", SS_CENTER, WS_EX_STATICEDGE, 760, 585, 200,
             20},
        });
}

bool SourcePanelWindow::CreateFrame(WindowHandle parent) {
    if (!frame.Create(parent)) return false;
    (void)SetWindowObject(frame.window, this);
    Rect client;
    if (GetClientRect(frame.window, client)) layoutClientSize = {client.right, client.bottom};
    return true;
}

bool SourcePanelWindow::CreateSourceControls() {
    WindowHandle panel = frame.window;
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
    NameInputs();
    AnchorInputs();
    return true;
}

// As the panel grows, the inputs stretch and the buttons beside them keep to the right edge;
// the footer keeps to the bottom right corner.
void SourcePanelWindow::AnchorInputs() {
    const Size layoutSize = layoutClientSize;
    for (ControlDesc* input : {&addressEdit, &domainEdit, &localPathEdit}) {
        (void)SetWindowAnchoring(input->window, {.width = 1}, layoutSize);
    }
    for (ControlDesc* button : {&parseButton, &browseButton}) {
        (void)SetWindowAnchoring(button->window, {.x = 1}, layoutSize);
    }
    for (ControlDesc* footer :
         {&compressBox, &generateButton, &pageCounterTitle, &pageCounterLabel}) {
        (void)SetWindowAnchoring(footer->window, {.x = 1, .y = 1}, layoutSize);
    }
}

// The inputs of the mode in the order they stand, then Parse; the site map, the log and the
// footer follow, as made.
void SourcePanelWindow::OrderTabs() {
    SetTabOrder({httpRadio.window, ftpRadio.window, localRadio.window, localPathEdit.window,
                 browseButton.window, addressEdit.window, domainEdit.window, parseButton.window});
}

void SourcePanelWindow::NameInputs() {
    (void)NameAfterLabel(addressEdit.window,
                         sourceKind == SourceKind::FTP ? ftpUrlLabel.window : httpUrlLabel.window);
    (void)NameAfterLabel(domainEdit.window, domainLabel.window);
    (void)NameAfterLabel(localPathEdit.window, localPathLabel.window);
    (void)SetAccessibleName(browseButton.window, u"Choose the site image's folder");
}

bool SourcePanelWindow::CreateFooter() {
    if (!compressBox.Create(frame.window) || !generateButton.Create(frame.window)) return false;
    generateButton.Disable();
    if (!pageCounterTitle.Create(frame.window) || !pageCounterLabel.Create(frame.window)) {
        return false;
    }
    (void)NameAfterLabel(pageCounterLabel.window, pageCounterTitle.window);
    AnchorInputs();
    return true;
}

ControlDesc& SourcePanelWindow::RadioOf(SourceKind kind) {
    switch (kind) {
        case SourceKind::FTP:
            return ftpRadio;
        case SourceKind::LOCAL:
            return localRadio;
        default:
            return httpRadio;
    }
}

void SourcePanelWindow::EnableParseWhen(bool enable) {
    if (enable) parseButton.Enable();
}

// Parse may be enabled only through these three checks; each starts from its flag cleared
// and Parse disabled.
void SourcePanelWindow::CheckAddress() {
    addressValid = false;
    parseButton.Disable();
    if (!ValidateAddressText(addressEdit.window)) return;
    addressValid = true;
    EnableParseWhen(sourceKind == SourceKind::HTTP ||
                    (sourceKind == SourceKind::FTP && domainValid));
}

void SourcePanelWindow::CheckDomain() {
    domainValid = false;
    parseButton.Disable();
    if (!ValidateAddressText(domainEdit.window)) return;
    domainValid = true;
    EnableParseWhen((sourceKind == SourceKind::FTP && addressValid) ||
                    (sourceKind == SourceKind::LOCAL && localPathValid));
}

void SourcePanelWindow::ChooseLocalFolder() {
    std::u16string folder;
    if (!ChooseFolder(frame.window, SITE_IMAGE_FOLDER_SETTING, startDirectory, FOLDER_CHOICE_TITLE,
                      folder)) {
        return;
    }
    SetWindowText(localPathEdit.window, folder);  // checked as typed text is
}

void SourcePanelWindow::CheckLocalPath() {
    localPathValid = false;
    parseButton.Disable();
    if (!NamesExistingFolder(GetWindowTextString(localPathEdit.window))) return;
    localPathValid = true;
    EnableParseWhen(domainValid);
}

// After a switch the flags follow the edits that exist now, and Parse follows the flags.
void SourcePanelWindow::DeriveParseState() {
    addressValid = addressEdit.window != 0 && ValidateAddressText(addressEdit.window);
    domainValid = domainEdit.window != 0 && ValidateAddressText(domainEdit.window);
    localPathValid =
        localPathEdit.window != 0 && NamesExistingFolder(GetWindowTextString(localPathEdit.window));
    bool enable = false;
    switch (sourceKind) {
        case SourceKind::HTTP:
            enable = addressValid;
            break;
        case SourceKind::FTP:
            enable = addressValid && domainValid;
            break;
        case SourceKind::LOCAL:
            enable = localPathValid && domainValid;
            break;
    }
    if (enable) {
        parseButton.Enable();
    } else {
        parseButton.Disable();
    }
}

bool SourcePanelWindow::SwitchSource(SourceKind wanted) {
    const SourceKind current = sourceKind;
    if (wanted == current) return false;
    for (const Switch& change : SwitchTable()) {
        if (change.from != current || change.to != wanted) continue;
        for (Member member : change.destroyed) {
            if (!(this->*member).Destroy()) return false;
        }
        for (Member member : change.created) {
            if (!(this->*member).Create(frame.window)) return false;
        }
        if (change.clearsAddress) addressEdit.ClearText();
        SendMessage(RadioOf(wanted).window, BM_SETCHECK, BST_CHECKED, 0);
        sourceKind = wanted;
        SendMessage(RadioOf(current).window, BM_SETCHECK, BST_UNCHECKED, 0);
        NameInputs();
        AnchorInputs();
        OrderTabs();
        DeriveParseState();
        return true;
    }
    return false;
}

SourceInputs SourcePanelWindow::Inputs() const {
    return {sourceKind, GetWindowTextString(addressEdit.window),
            GetWindowTextString(domainEdit.window), GetWindowTextString(localPathEdit.window)};
}

bool SourcePanelWindow::ShowInputs(const SourceInputs& inputs, bool pagesToMap) {
    if (inputs.kind != sourceKind && !SwitchSource(inputs.kind)) return false;
    for (const auto& [edit, text] :
         {std::pair{&addressEdit, &inputs.address}, std::pair{&domainEdit, &inputs.domain},
          std::pair{&localPathEdit, &inputs.localPath}}) {
        if (edit->window != 0) SetWindowText(edit->window, *text);
    }
    localPathValid = localPathEdit.window != 0 && !inputs.localPath.empty();
    DeriveParseState();
    if (pagesToMap) {
        generateButton.Enable();
    } else {
        generateButton.Disable();
    }
    return true;
}

bool SourcePanelWindow::CompressMap() const {
    return SendMessage(compressBox.window, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SourcePanelWindow::ShowPageCounter(std::uint32_t processed, std::uint32_t total) {
    if (processed > total) return;
    const std::string digits = std::to_string(processed) + " / " + std::to_string(total);
    pageCounterText.assign(digits.begin(), digits.end());
    SetWindowText(pageCounterLabel.window, pageCounterText);
}

void SourcePanelWindow::Repaint() { UpdateWindow(frame.window); }

void SourcePanelWindow::Parse() {
    if (sourceKind == SourceKind::FTP) {
        actions.parseFtp();
        return;
    }
    LockInputs();
    actions.parse();
}

void SourcePanelWindow::LockInputs() {
    for (ControlDesc* input : {&httpRadio, &ftpRadio, &localRadio, &addressEdit, &domainEdit,
                               &localPathEdit, &browseButton, &parseButton, &generateButton}) {
        (void)input->Disable();
    }
}

// The inputs come back as they were; Parse follows them, so the same site can be crawled
// again, and "Generate Site Map" is offered only for a crawl that found pages.
void SourcePanelWindow::EndCrawl() {
    const bool foundPages = actions.crawlFinished();
    for (ControlDesc* input : {&httpRadio, &ftpRadio, &localRadio, &addressEdit, &domainEdit,
                               &localPathEdit, &browseButton}) {
        (void)input->Enable();
    }
    if (foundPages) {
        generateButton.Enable();
    } else {
        generateButton.Disable();
    }
    DeriveParseState();
}

void SourcePanelWindow::OnCommand(std::uint16_t code, WindowHandle sender) {
    if (code == BN_CLICKED) {
        if (sender == httpRadio.window) {
            (void)SwitchSource(SourceKind::HTTP);
        } else if (sender == ftpRadio.window) {
            (void)SwitchSource(SourceKind::FTP);
        } else if (sender == localRadio.window) {
            (void)SwitchSource(SourceKind::LOCAL);
        } else if (sender == browseButton.window) {
            ChooseLocalFolder();
        } else if (sender == parseButton.window) {
            Parse();
        } else if (sender == generateButton.window) {
            actions.generateMap();
        }
    } else if (code == EN_CHANGE) {
        if (sender == addressEdit.window) {
            CheckAddress();
        } else if (sender == domainEdit.window) {
            CheckDomain();
        } else if (sender == localPathEdit.window) {
            CheckLocalPath();
        }
    }
}

LResult SourcePanelWindow::Procedure(WindowHandle window, MessageId message, WParam wParam,
                                     LParam lParam) {
    if (SourcePanelWindow* panel = WindowObject<SourcePanelWindow>(window)) {
        switch (message) {
            case WM_COMMAND:
                panel->OnCommand(HighWord(wParam), LParamToHandle(lParam));
                break;
            case WM_EX_DIALOG_CONFIRMED: {
                const WindowHandle dialog = panel->actions.ftpDialogId();
                if (dialog != 0 && LParamToHandle(lParam) == dialog) {
                    panel->LockInputs();
                    panel->actions.ftpConfirmed();
                }
                break;
            }
            case WM_EX_CRAWL_FINISHED:
                panel->EndCrawl();
                break;
            default:
                break;
        }
    }
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace bw
