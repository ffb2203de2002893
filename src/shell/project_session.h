#pragma once
// The project the desktop program shows: its file (none for a new project), whether what the
// windows hold has changed since it was opened or saved, the recent projects of the File menu,
// and what the menu's project commands and a crawl do with it:
//  - New, Open, a recent project and closing the program ask first when there are unsaved
//    changes: a project file is open and the panel's edits, a crawl or the source's inputs
//    changed what it holds since it was opened or saved (a tree never saved as a project is
//    no project's, as before projects);
//  - Save writes the project where it was opened or last saved (Save As asks where first);
//    a project that cannot be opened or saved is reported and changes nothing shown;
//  - a project opened puts its crawl settings into the crawls; New gives them back as the
//    user's settings file holds them;
//  - a crawl run while a project is open keeps the user's choices: the tree before the crawl
//    is kept aside and carried into the crawl's (MergeChoices, logged); a crawl that did not
//    run to its end, or found no page, leaves the project's tree as it was;
//  - Remove Gone Pages takes the pages a crawl found gone, and the directories that held
//    only them, out of the tree.
// User-interface thread only; none of it while a crawl runs, but CrawlStarting and CrawlEnded.

#include <cstdint>
#include <string>

#include "project/project_settings.h"
#include "shell/crawl_launcher.h"
#include "shell/recent_projects.h"
#include "sitetree/site_tree.h"

namespace bw {

class FtpCredentialsDialog;
class MainWindow;
class ProcessingLog;
class SiteMapPanel;
class SourcePanelWindow;

class ProjectSession {
  public:
    struct Parts {
        MainWindow& mainWindow;
        SourcePanelWindow& sourcePanel;
        SiteMapPanel& siteMapPanel;
        ProcessingLog& log;
        const FtpCredentialsDialog& ftpDialog;
        const std::u16string& startDirectory;
        // The crawls' settings, and the user's settings file that holds them between runs.
        CrawlLauncher& crawls;
        const std::string& settingsFile;
    };

    explicit ProjectSession(Parts parts) : parts_(parts) {}
    ProjectSession(const ProjectSession&) = delete;
    ProjectSession& operator=(const ProjectSession&) = delete;

    // Once the windows exist: reads the recent projects into the File menu.
    void Start();
    // A command of the File menu (New, Open, Save, Save As, a recent project); others are
    // passed over.
    void Command(std::uint16_t command);
    // True when nothing unsaved would be lost, or the user agreed to lose it.
    [[nodiscard]] bool MayDiscardChanges();

    // Around each crawl: complete when it ran to its end with pages, neither stopped nor
    // ended early;
    // endReported when its end has been shown already (the crawl closed its progress dialog),
    // so that the windows must be told of a tree given back.
    void CrawlStarting();
    void CrawlEnded(bool complete, bool endReported);

    // The project's file; empty for a new project.
    const std::u16string& path() const { return path_; }
    [[nodiscard]] bool HasUnsavedChanges() const;
    // The FTP user name the open project keeps (the login given last, else the project's);
    // empty when no project is open.
    [[nodiscard]] std::u16string FtpUserName() const;
    // There were unsaved changes when the last crawl started.
    [[nodiscard]] bool UnsavedBeforeLastCrawl() const { return unsavedBeforeCrawl_; }

  private:
    void New();
    void Open();
    void OpenFile(const std::u16string& path);
    void Save();
    void SaveAs();
    void Write(const std::u16string& path);
    void RemoveGonePages();
    // The settings as the windows hold them.
    ProjectSettings CurrentSettings() const;
    // What the windows hold now counts as saved.
    void MarkSaved();
    void Remember(const std::u16string& path);
    void ShowTitle();
    void Report(const std::u16string& problem) const;

    Parts parts_;
    RecentProjects recent_;
    std::u16string path_;
    // What was saved or opened: the panel's edit count, the settings, whether a crawl or the
    // removal of gone pages changed the tree since.
    std::uint64_t savedEdits_ = 0;
    ProjectSettings savedSettings_;
    bool treeChangedSinceSaved_ = false;
    bool unsavedBeforeCrawl_ = false;
    // The FTP user name of the project opened, for as long as no login gives another.
    std::u16string ftpUserName_;
    // The project's tree before the running crawl; empty when none is kept.
    SiteTree earlier_;
};

}  // namespace bw
