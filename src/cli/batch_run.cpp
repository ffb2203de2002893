#include "cli/batch_run.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "cli/batch_crawl_control.h"
#include "cli/batch_exit_codes.h"
#include "cli/batch_summary.h"
#include "cli/ftp_password.h"
#include "cli/headless_displays.h"
#include "cli/stop_signals.h"
#include "content/utf8_text.h"
#include "crawl/crawl_environment.h"
#include "launch/crawl_entry_points.h"
#include "platform/codepage/wipe_text.h"
#include "platform/files/file_operations.h"
#include "project/choice_merge.h"
#include "project/project_file.h"
#include "reporting/processing_log.h"
#include "reporting/progress_figures.h"
#include "sitemap/site_map_writer.h"
#include "sitetree/site_tree.h"

namespace bw {
namespace {

namespace fs = std::filesystem;

// The absolute form of path (UTF-8), without "." or ".." parts or a trailing separator;
// false when there is no current folder to put it in.
bool AbsolutePath(const std::string& path, fs::path& absolute) {
    std::error_code error;
    absolute = fs::absolute(fs::path(path), error).lexically_normal();
    if (!absolute.has_filename()) absolute = absolute.parent_path();
    return !error;
}

// One run: the tree, the log and the progress display, the crawl and the map.
class BatchRun {
  public:
    BatchRun(const BatchOptions& options, const BatchConsole& console)
        : options(options), console(console), progressLine(console.progressStyle, console.err) {}
    ~BatchRun() { WipeText(ftpRequest.password); }
    BatchRun(const BatchRun&) = delete;
    BatchRun& operator=(const BatchRun&) = delete;

    int Run() {
        if (!OpenLog() || !AbsolutePath(options.outputFolder, mapFolder)) {
            return EXIT_BAD_ARGUMENTS;
        }
        summary.mapFolder = mapFolder.string();
        if (!options.projectFile.empty()) {
            std::string problem;
            if (!OpenProjectFile(problem)) return Refuse("project-refused", problem);
        } else {
            source = {options.source,  options.target, options.domain,
                      options.ftpUser, options.http,   options.pageRules};
            addLastModification = options.addLastModification;
        }
        if (source.kind == SourceKind::LOCAL && !AbsolutePath(source.target, siteFolder)) {
            return EXIT_BAD_ARGUMENTS;
        }
        if (source.kind == SourceKind::FTP) {
            std::string problem;
            switch (FindFtpPassword({options.passwordFile, source.userName, source.target},
                                    ftpRequest.password, problem)) {
                case PasswordOutcome::FOUND:
                    break;
                case PasswordOutcome::MISSING:
                    return Refuse("no-password", problem);
                case PasswordOutcome::STOPPED:
                    return FinishStopped();
            }
        }
        const bool endedNormally = Crawl();
        summary.pages = CountCrawledPages(tree);
        summary.pageLimitReached = control.PageLimitReached();
        if (StopSignalReceived() != 0) return FinishStopped();
        if (!endedNormally) {
            return Finish(EXIT_CRAWL_FAILED, "ended-early", "the crawl ended early");
        }
        if (summary.pages.inMap == 0) {
            return Finish(EXIT_CRAWL_FAILED, "nothing-crawled", "the crawl reached no page");
        }
        std::string projectProblem;
        if (!options.projectFile.empty()) {
            KeepProjectChoices();
            if (options.saveProject) (void)SaveIntoProject(projectProblem);
        }
        ApplyMapDefaults();
        if (!WriteMap()) {
            if (!projectProblem.empty()) console.err("brindlewick-cli: " + projectProblem + "\n");
            return Finish(EXIT_MAP_NOT_WRITTEN, "map-failed",
                          "the map could not be written into " + summary.mapFolder);
        }
        if (!projectProblem.empty()) {
            return Finish(EXIT_PROJECT_NOT_SAVED, "project-not-saved", projectProblem);
        }
        return Finish(EXIT_MAP_WRITTEN, "written", {});
    }

  private:
    // The log file, created (or emptied) before anything is crawled.
    bool OpenLog() {
        fs::path logPath;
        int errorCode = ENAMETOOLONG;
        if (AbsolutePath(options.logFile, logPath) && logPath.has_filename()) {
            summary.logFile = logPath.string();
            log.KeepPanelText(false);
            if (log.OpenLogFile(Utf8ToWide(logPath.parent_path().string()),
                                Utf8ToWide(logPath.filename().string()))) {
                if (log.IsLogFileOpen()) return true;
                errorCode = log.LogFileError();
            }
        }
        console.err("brindlewick-cli: cannot create the log file " + options.logFile + ": " +
                    SystemErrorText(errorCode) + "\n");
        return false;
    }

    // The project's source and settings, and its tree to keep the choices of. False, with
    // the reason, when the file is refused or names a source the batch program cannot crawl.
    bool OpenProjectFile(std::string& problem) {
        std::u16string refusal;
        if (!OpenProject(Utf8ToWide(options.projectFile), projectSettings, earlier, refusal)) {
            problem = WideToUtf8(refusal);
            return false;
        }
        const ProjectSource& named = projectSettings.source;
        const std::u16string& target = named.kind == SourceKind::HTTP    ? named.address
                                       : named.kind == SourceKind::LOCAL ? named.folder
                                                                         : named.server;
        source = {named.kind,
                  WideToUtf8(target),
                  WideToUtf8(named.domain),
                  WideToUtf8(named.userName),
                  projectSettings.http,
                  projectSettings.pageRules};
        // The command line's exclusion rules go with the project's own for this crawl (and
        // are not saved into it).
        source.pageRules.exclusionRules.insert(source.pageRules.exclusionRules.end(),
                                               options.pageRules.exclusionRules.begin(),
                                               options.pageRules.exclusionRules.end());
        addLastModification = options.addLastModification || projectSettings.addLastModification;
        summary.project.emplace();
        return true;
    }

    // The crawl keeps the choices the project holds, as the desktop program's does; what goes
    // into the map is then what the user chose.
    void KeepProjectChoices() {
        const MergeCounts counts = MergeChoices(earlier, tree);
        LogMergeCounts(log, counts);
        summary.project->counts = counts;
        summary.pages.inMap = CountCrawledPages(tree).inMap;
    }

    bool SaveIntoProject(std::string& problem) {
        std::u16string refusal;
        if (!SaveProject(Utf8ToWide(options.projectFile), projectSettings, tree, refusal)) {
            problem = WideToUtf8(refusal);
            return false;
        }
        summary.project->saved = true;
        return true;
    }

    // Runs the source's crawl; true when it ran to its end.
    bool Crawl() {
        if (!options.quiet) progress.AttachView(&progressLine);
        const CrawlEnvironment environment{tree, log, progress, displays, displays, control};
        const CrawlEntryPoints entries = ProgramCrawlEntryPoints();
        switch (source.kind) {
            case SourceKind::HTTP:
                entries.crawlHttp(
                    HttpCrawlRequest{Utf8ToWide(source.target), source.http, source.pageRules},
                    environment);
                break;
            case SourceKind::LOCAL:
                entries.crawlLocal(LocalCrawlRequest{.folder = Utf8ToWide(siteFolder.string()),
                                                     .domain = Utf8ToWide(source.domain),
                                                     .pageRules = source.pageRules},
                                   environment);
                break;
            case SourceKind::FTP:
                ftpRequest.server = Utf8ToWide(source.target);
                ftpRequest.domain = Utf8ToWide(source.domain);
                ftpRequest.userName = Utf8ToWide(source.userName);
                ftpRequest.pageRules = source.pageRules;
                entries.crawlFtp(ftpRequest, environment);
                WipeText(ftpRequest.password);
                break;
        }
        // A normal end leaves the display waiting for the user's OK; the batch program
        // confirms it at once.
        const bool endedNormally = progress.IsOkEnabled();
        progress.Close();
        progress.AttachView(nullptr);
        return endedNormally;
    }

    // The change frequency and priority the command line gives every page.
    void ApplyMapDefaults() {
        if (options.changeFrequency) {
            (void)tree.ApplyToBranch(tree.root(), EditKind::CHANGE_FREQUENCY,
                                     static_cast<std::uint8_t>(*options.changeFrequency));
            tree.SetSiteChangeFrequency(*options.changeFrequency);
        }
        if (options.priorityPercent) {
            (void)tree.ApplyToBranch(tree.root(), EditKind::PRIORITY, *options.priorityPercent);
        }
    }

    bool WriteMap() {
        SiteMapContext context(tree, log);
        context.addLastModification = addLastModification;
        context.compress = options.compress;
        context.startDirectory = Utf8ToWide(summary.mapFolder);
        // The folder is the one the command line named; nobody is asked.
        context.chooseFolder = [](std::u16string&, std::u16string_view) { return true; };
        if (!GenerateSiteMap(context)) return false;
        for (const std::u16string& name : context.writtenFiles) {
            summary.filesWritten.push_back(WideToUtf8(name));
        }
        return true;
    }

    // A signal stopped the crawl: the map of what was found only when asked for.
    int FinishStopped() {
        if (options.writePartial && summary.pages.inMap > 0) {
            ApplyMapDefaults();
            if (!WriteMap()) {
                return Finish(EXIT_STOPPED, "stopped",
                              "the map could not be written into " + summary.mapFolder);
            }
        }
        return Finish(EXIT_STOPPED, "stopped", "stopped by a signal");
    }

    // Nothing was crawled: what is wrong is not in the log, only here.
    int Refuse(const std::string& outcome, const std::string& problem) {
        console.err("brindlewick-cli: " + problem + "\n");
        return Finish(EXIT_BAD_ARGUMENTS, outcome, {});
    }

    int Finish(int exitCode, const std::string& outcome, const std::string& problem) {
        summary.exitCode = exitCode;
        summary.outcome = outcome;
        if (!problem.empty()) {
            console.err("brindlewick-cli: " + problem + " (the log says more: " + summary.logFile +
                        ")\n");
        }
        if (!options.quiet) console.err(SummaryLine(summary));
        if (options.json) console.out(SummaryJson(summary));
        return exitCode;
    }

    const BatchOptions& options;
    const BatchConsole& console;
    SiteTree tree;
    ProcessingLog log;
    ProgressFigures progress;
    ProgressLine progressLine;
    HeadlessDisplays displays;
    BatchCrawlControl control{tree, options.pageLimit, options.quiet ? nullptr : &progressLine};
    // What is crawled and how: as the command line names it, or as the project does (UTF-8).
    struct CrawlSource {
        SourceKind kind = SourceKind::HTTP;
        std::string target;    // HTTP: the address; LOCAL: the site image's folder; FTP: the server
        std::string domain;    // LOCAL and FTP
        std::string userName;  // FTP
        HttpCrawlSettings http;
        PageRuleSettings pageRules;
    };
    CrawlSource source;
    // FTP: the password as soon as it is found; wiped once the crawl has used it.
    FtpCrawlRequest ftpRequest;
    bool addLastModification = false;
    ProjectSettings projectSettings;
    SiteTree earlier;  // the project's tree, as it was saved
    fs::path mapFolder;
    fs::path siteFolder;  // LOCAL: the site image's folder, as the desktop's folder choice gives it
    BatchSummary summary;
};

}  // namespace

int RunBatch(const BatchOptions& options, const BatchConsole& console) {
    return BatchRun(options, console).Run();
}

}  // namespace bw
