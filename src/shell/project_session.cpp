#include "shell/project_session.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "ftpcrawl/window/ftp_credentials_dialog.h"
#include "platform/codepage/utf8.h"
#include "platform/window/window_api.h"
#include "platform/window/window_services.h"
#include "project/choice_merge.h"
#include "project/project_file.h"
#include "reporting/processing_log.h"
#include "settings/settings_file.h"
#include "shell/main_window.h"
#include "shell/program_resources.h"
#include "shell/program_texts.h"
#include "shell/source_panel_window.h"
#include "sitetree/panel/site_map_panel.h"
#include "sitetree/tree_rebuild.h"

namespace bw {
namespace {

constexpr std::u16string_view DISCARD_TEXT =
    u"The project has changes that are not saved. Discard them?";
constexpr std::u16string_view OPEN_TITLE = u"Open a Brindlewick Project";
constexpr std::u16string_view SAVE_TITLE = u"Save the Brindlewick Project";
constexpr std::u16string_view PROJECT_FILTER = u"Brindlewick projects (*.bwproj)";
constexpr std::u16string_view REPLACE_TEXT = u" exists already. Replace it?";
constexpr std::u16string_view OPENED_ENTRY = u"Project opened:";
constexpr std::u16string_view SAVED_ENTRY = u"Project saved:";
constexpr std::u16string_view GONE_REMOVED_ENTRY = u"Gone pages removed:";
constexpr std::u16string_view KEPT_ENTRY =
    u"The crawl did not run to its end or found no page: the project's pages are kept as "
    u"they were";

SourceInputs InputsOf(const ProjectSource& source) {
    return {source.kind, source.kind == SourceKind::FTP ? source.server : source.address,
            source.domain, source.folder};
}

// The folder of a project's path; fallback for none.
std::u16string FolderOf(const std::u16string& path, const std::u16string& fallback) {
    const std::size_t slash = path.rfind(u'/');
    return slash == std::u16string::npos ? fallback
                                         : path.substr(0, std::max<std::size_t>(slash, 1));
}

bool Exists(const std::u16string& path) {
    std::string bytes;
    AppendUtf16AsUtf8(path, bytes);
    std::error_code error;
    return std::filesystem::exists(bytes, error);
}

}  // namespace

void ProjectSession::Start() {
    recent_.Load();
    // Only a window without a menu bar refuses, and the main window has one.
    (void)SetMenuPopupItems(parts_.mainWindow.frame.window, 0, FileMenuItems(recent_.entries()));
    MarkSaved();
}

void ProjectSession::Command(std::uint16_t command) {
    switch (command) {
        case COMMAND_NEW_PROJECT:
            New();
            return;
        case COMMAND_OPEN_PROJECT:
            Open();
            return;
        case COMMAND_SAVE_PROJECT:
            Save();
            return;
        case COMMAND_SAVE_PROJECT_AS:
            SaveAs();
            return;
        case COMMAND_REMOVE_GONE_PAGES:
            RemoveGonePages();
            return;
        default:
            break;
    }
    const std::size_t recent = static_cast<std::size_t>(command - COMMAND_RECENT_PROJECT);
    if (command >= COMMAND_RECENT_PROJECT && recent < recent_.entries().size() &&
        MayDiscardChanges()) {
        // A copy: opening reorders the list.
        OpenFile(std::u16string(recent_.entries()[recent]));
    }
}

bool ProjectSession::HasUnsavedChanges() const {
    const SiteMapPanel& panel = parts_.siteMapPanel;
    return !path_.empty() && (panel.editCount() != savedEdits_ || treeChangedSinceSaved_ ||
                              CurrentSettings() != savedSettings_);
}

bool ProjectSession::MayDiscardChanges() {
    return !HasUnsavedChanges() ||
           MessageBox(parts_.mainWindow.frame.window, DISCARD_TEXT, ProgramTexts().title.data(),
                      MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void ProjectSession::New() {
    if (!MayDiscardChanges()) return;
    (void)parts_.siteMapPanel.tree().Reset();  // an empty tree stays empty
    parts_.siteMapPanel.ResetDisplay();
    parts_.crawls.options = LoadSettings(parts_.settingsFile);
    // The inputs are those of the source panel as it stands, so the switch is no switch.
    (void)parts_.sourcePanel.ShowInputs(parts_.sourcePanel.Inputs(), false);
    path_.clear();
    MarkSaved();
    ShowTitle();
}

void ProjectSession::Open() {
    if (!MayDiscardChanges()) return;
    const FileRequest request{.owner = parts_.mainWindow.frame.window,
                              .initialFolder = FolderOf(path_, parts_.startDirectory),
                              .title = std::u16string(OPEN_TITLE),
                              .filter = std::u16string(PROJECT_FILTER)};
    std::u16string path;
    if (ChooseFileToOpen(request, path)) OpenFile(path);
}

void ProjectSession::OpenFile(const std::u16string& path) {
    // Read aside, so that a file refused leaves the project shown as it is.
    ProjectSettings settings;
    SiteTree opened;
    std::u16string problem;
    if (!OpenProject(path, settings, opened, problem)) {
        Report(problem);
        return;
    }
    SiteMapPanel& panel = parts_.siteMapPanel;
    // Copying a whole tree cannot be refused: its site name had the length it needs.
    (void)CopyTree(opened, panel.tree());
    // A view that does not match the tree has told the user so.
    (void)panel.Rebuild();
    panel.EnableEditing();
    panel.SelectSiteNode();
    panel.SetAddLastModification(settings.addLastModification);
    // The project's crawl settings, its exclusion rules among them.
    parts_.crawls.options = {settings.http, settings.pageRules};
    ftpUserName_ = settings.source.userName;
    // Every source can be switched to, so the inputs are shown.
    (void)parts_.sourcePanel.ShowInputs(InputsOf(settings.source), panel.tree().pageCount() > 0);
    (void)parts_.log.JoinParts(OPENED_ENTRY, path);
    path_ = path;
    MarkSaved();
    Remember(path);
    ShowTitle();
}

void ProjectSession::Save() {
    if (parts_.siteMapPanel.tree().root() == 0) return;
    if (path_.empty()) {
        SaveAs();
    } else {
        Write(path_);
    }
}

void ProjectSession::SaveAs() {
    const SiteTree& tree = parts_.siteMapPanel.tree();
    if (tree.root() == 0) return;
    const FileRequest request{.owner = parts_.mainWindow.frame.window,
                              .initialFolder = FolderOf(path_, parts_.startDirectory),
                              .fileName = path_.empty() ? std::u16string(tree.siteName()) +
                                                              std::u16string(PROJECT_FILE_EXTENSION)
                                                        : path_.substr(path_.rfind(u'/') + 1),
                              .title = std::u16string(SAVE_TITLE),
                              .filter = std::u16string(PROJECT_FILTER)};
    std::u16string path;
    if (!ChooseFileToSave(request, path)) return;
    if (!path.ends_with(PROJECT_FILE_EXTENSION)) path += PROJECT_FILE_EXTENSION;
    if (path != path_ && Exists(path) &&
        MessageBox(parts_.mainWindow.frame.window, path + std::u16string(REPLACE_TEXT),
                   ProgramTexts().title.data(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    Write(path);
}

void ProjectSession::Write(const std::u16string& path) {
    std::u16string problem;
    if (!SaveProject(path, CurrentSettings(), parts_.siteMapPanel.tree(), problem)) {
        Report(problem);
        return;
    }
    (void)parts_.log.JoinParts(SAVED_ENTRY, path);
    path_ = path;
    MarkSaved();
    Remember(path);
    ShowTitle();
}

void ProjectSession::RemoveGonePages() {
    SiteMapPanel& panel = parts_.siteMapPanel;
    if (panel.tree().root() == 0) return;
    SiteTree kept;
    const std::uint32_t removed = CopyWithoutGonePages(panel.tree(), kept);
    if (removed == 0) return;
    (void)CopyTree(kept, panel.tree());  // a copy of a whole tree is never refused
    (void)panel.Rebuild();               // a view that does not match the tree has told the user so
    panel.SelectSiteNode();
    const std::string count = std::to_string(removed);
    (void)parts_.log.JoinParts(GONE_REMOVED_ENTRY, std::u16string(count.begin(), count.end()));
    treeChangedSinceSaved_ = true;
}

void ProjectSession::CrawlStarting() {
    unsavedBeforeCrawl_ = HasUnsavedChanges();
    const SiteTree& tree = parts_.siteMapPanel.tree();
    if (path_.empty() || tree.root() == 0) return;
    (void)CopyTree(tree, earlier_);  // a copy of a whole tree is never refused
}

void ProjectSession::CrawlEnded(bool complete, bool endReported) {
    SiteMapPanel& panel = parts_.siteMapPanel;
    if (earlier_.root() == 0) {
        treeChangedSinceSaved_ = true;
        return;
    }
    if (complete) {
        LogMergeCounts(parts_.log, MergeChoices(earlier_, panel.tree()));
        treeChangedSinceSaved_ = true;
    } else {
        (void)CopyTree(earlier_, panel.tree());
        (void)parts_.log.AppendLine(KEPT_ENTRY);
    }
    (void)panel.Rebuild();  // a view that does not match the tree has told the user so
    (void)earlier_.Reset();
    if (!complete && endReported) {
        // The end was shown for the crawl's tree; the project's is back.
        panel.EnableEditing();
        panel.SelectSiteNode();
        (void)parts_.sourcePanel.ShowInputs(parts_.sourcePanel.Inputs(),
                                            panel.tree().pageCount() > 0);
    }
}

ProjectSettings ProjectSession::CurrentSettings() const {
    const SourceInputs inputs = parts_.sourcePanel.Inputs();
    ProjectSource source{.kind = inputs.kind};
    switch (inputs.kind) {
        case SourceKind::HTTP:
            source.address = inputs.address;
            break;
        case SourceKind::LOCAL:
            source.folder = inputs.localPath;
            source.domain = inputs.domain;
            break;
        case SourceKind::FTP:
            source.server = inputs.address;
            source.domain = inputs.domain;
            // The name of the login given last, else the project's.
            source.userName = parts_.ftpDialog.UserName().empty()
                                  ? ftpUserName_
                                  : std::u16string(parts_.ftpDialog.UserName());
            break;
    }
    return {source, parts_.siteMapPanel.addLastModification() == 1, parts_.crawls.options.http,
            parts_.crawls.options.pageRules};
}

std::u16string ProjectSession::FtpUserName() const {
    return path_.empty() ? std::u16string() : CurrentSettings().source.userName;
}

void ProjectSession::MarkSaved() {
    savedEdits_ = parts_.siteMapPanel.editCount();
    savedSettings_ = CurrentSettings();
    treeChangedSinceSaved_ = false;
}

void ProjectSession::Remember(const std::u16string& path) {
    recent_.Add(path);
    (void)SetMenuPopupItems(parts_.mainWindow.frame.window, 0, FileMenuItems(recent_.entries()));
}

void ProjectSession::ShowTitle() {
    std::u16string title(ProgramTexts().title.data());
    if (!path_.empty()) title = path_.substr(path_.rfind(u'/') + 1) + u" - " + title;
    SetWindowText(parts_.mainWindow.frame.window, title);
}

void ProjectSession::Report(const std::u16string& problem) const {
    (void)MessageBox(parts_.mainWindow.frame.window, problem, ProgramTexts().title.data(),
                     MB_OK | MB_ICONERROR);
}

}  // namespace bw
