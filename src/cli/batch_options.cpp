#include "cli/batch_options.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <map>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

#include "cli/batch_version.h"
#include "content/exclusion_rules.h"
#include "content/utf8_text.h"
#include "sitemap/map_values.h"

namespace bw {
namespace {

constexpr char PROGRAM_NAME[] = "brindlewick-cli";
// Marks a rule's pattern as a regular expression.
constexpr std::string_view REGEX_PREFIX = "re:";

// "always" ... "never", the words of the map's change frequencies.
std::map<std::string, ChangeFrequency> ChangeFrequencyWords() {
    std::map<std::string, ChangeFrequency> words;
    for (int value = static_cast<int>(ChangeFrequency::ALWAYS);
         value <= static_cast<int>(ChangeFrequency::NEVER); ++value) {
        const auto frequency = static_cast<ChangeFrequency>(value);
        words.emplace(std::string(ChangeFrequencyWord(frequency)), frequency);
    }
    return words;
}

// A number that is one: CLI::Range lets "nan" through, since no comparison with it holds.
const CLI::Validator FINITE_NUMBER(
    [](std::string& input) {
        char* end = nullptr;
        const double value = std::strtod(input.c_str(), &end);
        const bool number = end != input.c_str() && *end == '\0' && std::isfinite(value);
        return number ? std::string() : "Value " + input + " is not a number";
    },
    "NUMBER");

// The options every source shares: where the map and the log go and what the map holds.
class BatchCommandLine {
  public:
    explicit BatchCommandLine(BatchOptions& options)
        : options(options),
          app("Crawls a web site, the FTP server that holds a site's files or a site image in a "
              "folder and writes its sitemap.xml; or crawls the source of a project, keeping "
              "the choices made in it.\n"
              "Exit codes: 0 the map was written; 1 the crawl ended early or reached no page; "
              "2 bad arguments; 3 the map could not be written; 4 stopped by SIGINT or SIGTERM; "
              "5 the project could not be saved.",
              PROGRAM_NAME) {
        // Options may follow the source's command as well as precede it.
        app.fallthrough();
        app.require_subcommand(0, 1);
        app.set_version_flag("--version", std::string(PROGRAM_NAME) + " " + BATCH_VERSION);
        AddOutputOptions();
        AddSources();
    }

    ArgumentsOutcome Read(int argc, const char* const* argv, std::string& text) {
        std::ostringstream out;
        std::ostringstream err;
        try {
            app.parse(argc, argv);
        } catch (const CLI::ParseError& error) {
            const int code = app.exit(error, out, err);
            text = code == 0 ? out.str() : err.str();
            return code == 0 ? ArgumentsOutcome::ANSWERED : ArgumentsOutcome::BAD;
        }
        const bool sourceGiven = http->parsed() || local->parsed() || ftp->parsed();
        if (sourceGiven == !options.projectFile.empty()) {
            text = std::string(PROGRAM_NAME) + ": " +
                   (sourceGiven ? "a project names its own source: give http, local or ftp, "
                                  "or --project, not both\n"
                                : "name a source (http, local or ftp) or a project "
                                  "(--project)\n");
            return ArgumentsOutcome::BAD;
        }
        if (!options.passwordFile.empty() && (http->parsed() || local->parsed())) {
            text = std::string(PROGRAM_NAME) +
                   ": --password-file is for an FTP server (ftp, or a project of one)\n";
            return ArgumentsOutcome::BAD;
        }
        options.source = local->parsed() ? SourceKind::LOCAL
                         : ftp->parsed() ? SourceKind::FTP
                                         : SourceKind::HTTP;
        if (!changeFrequencyWord.empty()) {
            options.changeFrequency = frequencies.at(changeFrequencyWord);
        }
        if (!TakeExclusionRules(excludePatterns, ExclusionRule::Action::DO_NOT_CRAWL, text) ||
            !TakeExclusionRules(skipInMapPatterns, ExclusionRule::Action::LEAVE_OUT_OF_MAP, text)) {
            return ArgumentsOutcome::BAD;
        }
        if (pageLimitOption->count() > 0) options.pageLimit = pageLimit;
        if (priorityOption->count() > 0) {
            options.priorityPercent = static_cast<std::uint8_t>(std::lround(priority * 100.0));
        }
        return ArgumentsOutcome::RUN;
    }

  private:
    // Adds the rules of the patterns given ("re:" before a regular expression) to the page
    // rules; false, with what is wrong in problem, at the first that cannot be used.
    bool TakeExclusionRules(const std::vector<std::string>& patterns, ExclusionRule::Action action,
                            std::string& problem) {
        for (const std::string& given : patterns) {
            const bool regex = given.starts_with(REGEX_PREFIX);
            const ExclusionRule rule{
                .pattern = Utf8ToWide(regex ? given.substr(REGEX_PREFIX.size()) : given),
                .syntax = regex ? ExclusionRule::Syntax::REGULAR_EXPRESSION
                                : ExclusionRule::Syntax::PATH_PATTERN,
                .action = action};
            const std::u16string why = ExclusionRuleProblem(rule);
            if (!why.empty()) {
                problem = std::string(PROGRAM_NAME) + ": " +
                          (action == ExclusionRule::Action::DO_NOT_CRAWL ? "--exclude "
                                                                         : "--skip-in-map ") +
                          given + ": " + WideToUtf8(why) + "\n";
                return false;
            }
            options.pageRules.exclusionRules.push_back(rule);
        }
        return true;
    }

    void AddOutputOptions() {
        app.add_option("-o,--output", options.outputFolder,
                       "Folder to write sitemap.xml into (default: the current folder)")
            ->check(CLI::ExistingDirectory);
        app.add_option("--log", options.logFile,
                       "The processing log's file (default: LOG.txt in the current folder)");
        app.add_flag("--lastmod", options.addLastModification,
                     "Write each page's last modification date");
        app.add_flag("--gzip", options.compress,
                     "Write the map gzip-compressed: sitemap.xml.gz (and .gz parts)");
        std::set<std::string> words;
        for (const auto& [word, frequency] : frequencies) words.insert(word);
        app.add_option("--changefreq", changeFrequencyWord,
                       "Change frequency of every page (default: weekly)")
            ->transform(CLI::IsMember(words, CLI::ignore_case));
        priorityOption =
            app.add_option("--priority", priority,
                           "Priority of every page, 0.0 to 1.0 in hundredths (default: 0.5)")
                ->check(FINITE_NUMBER)
                ->check(CLI::Range(0.0, 1.0));
        pageLimitOption =
            app.add_option("--max-pages", pageLimit, "Stop the crawl once it has read N pages")
                ->check(CLI::PositiveNumber);
        app.add_flag("--write-partial", options.writePartial,
                     "When a signal stops the crawl, write the map of the pages found so far");
        app.add_flag("-q,--quiet", options.quiet, "No progress and no summary on standard error");
        app.add_flag("--json", options.json, "Print the summary as JSON on standard output");
        app.add_option("--exclude", excludePatterns,
                       "Do not crawl the pages whose path matches PATTERN (repeatable): * within "
                       "a path segment, ** across segments, the whole path from the site's top "
                       "(/private/**, /**/*.pdf); re:REGEX for a regular expression found "
                       "anywhere in the path (re:^/drafts/); letter case aside. The pages are "
                       "shown as BLOCKED, never read, and not in the map")
            ->type_name("PATTERN");
        app.add_option("--skip-in-map", skipInMapPatterns,
                       "Crawl the pages whose path matches PATTERN (as --exclude; repeatable), "
                       "but leave them out of the map")
            ->type_name("PATTERN");
        // A project's crawl runs whole, and its pages keep the choices made in it.
        CLI::Option* project =
            app.add_option("--project", options.projectFile,
                           "Crawl the source of this project file (.bwproj) with its settings "
                           "and apply its choices")
                ->excludes(pageLimitOption)
                ->excludes(priorityOption)
                ->excludes("--changefreq");
        app.add_flag("--save", options.saveProject,
                     "Store the crawl back into the project file, the choices kept")
            ->needs(project);
        // Beside the project's options, as a project may name an FTP server.
        app.add_option("--password-file", options.passwordFile,
                       "FTP: the file whose first line is the password; it must be readable by "
                       "its owner alone (default: the environment variable "
                       "BRINDLEWICK_FTP_PASSWORD, else asked on the terminal)");
    }

    void AddSources() {
        http = app.add_subcommand("http", "Crawl a web site over HTTP");
        http->add_option("ADDRESS", options.target,
                         "The site's address: a host, or a host and a start page "
                         "(www.example.com/index.html)")
            ->required();
        http->add_option("--connections", options.http.connections,
                         "Fetches that run at once (default: 4)")
            ->check(
                CLI::Range(HttpCrawlSettings::MIN_CONNECTIONS, HttpCrawlSettings::MAX_CONNECTIONS));
        http->add_option("--pause", options.http.pauseMs,
                         "Milliseconds between two requests to the site (default: 0)")
            ->check(CLI::Range(std::uint32_t{0}, HttpCrawlSettings::MAX_PAUSE_MS));
        // --no-certificate-check: the name the option had first.
        http->add_flag_callback(
            "--insecure,--no-certificate-check",
            [this] { this->options.http.verifyCertificates = false; },
            "Do not verify the certificate of an https site (a staging site's); the log says so");
        AddNoRobotsFlag(*http);
        local = app.add_subcommand("local", "Crawl a site image in a folder");
        local->add_option("FOLDER", options.target, "The folder that holds the site image")
            ->required()
            ->check(CLI::ExistingDirectory);
        local->add_option("--domain", options.domain, "The site's domain (www.example.com)")
            ->required();
        AddNoRobotsFlag(*local);
        AddIndexAsFolderFlag(*local);
        ftp = app.add_subcommand("ftp", "Crawl the FTP server that holds a site's files");
        ftp->add_option("SERVER", options.target,
                        "The FTP server: a host, or a host and port (ftp.example.com:2121)")
            ->required();
        ftp->add_option("--domain", options.domain, "The site's domain (www.example.com)")
            ->required();
        ftp->add_option("--user", options.ftpUser, "The user name to log in with")->required();
        AddIndexAsFolderFlag(*ftp);
        ftp->footer(
            "The password is read from --password-file FILE (given before or after ftp), else "
            "from the environment variable BRINDLEWICK_FTP_PASSWORD, else asked on the terminal; "
            "it is never taken as an argument.");
    }

    void AddIndexAsFolderFlag(CLI::App& source) {
        source.add_flag("--index-as-folder", options.pageRules.indexFileAsDirectory,
                        "Name a folder's index file in the map by the folder's address "
                        "(http://www.example.com/docs/)");
    }

    void AddNoRobotsFlag(CLI::App& source) {
        source.add_flag("--no-robots{false}", options.pageRules.obeyRobotsTxt,
                        "Read the pages robots.txt disallows all the same");
    }

    BatchOptions& options;
    CLI::App app;
    CLI::App* http = nullptr;
    CLI::App* local = nullptr;
    CLI::App* ftp = nullptr;
    const std::map<std::string, ChangeFrequency> frequencies = ChangeFrequencyWords();
    std::string changeFrequencyWord;  // as IsMember has made it: one of the words
    double priority = 0.5;
    std::uint32_t pageLimit = 0;
    std::vector<std::string> excludePatterns;
    std::vector<std::string> skipInMapPatterns;
    CLI::Option* pageLimitOption = nullptr;
    CLI::Option* priorityOption = nullptr;
};

// An argument that would hand over a password: refused before the parser, whose message
// would repeat the value.
bool NamesAPassword(int argc, const char* const* argv) {
    for (int at = 1; at < argc; ++at) {
        const std::string_view argument(argv[at]);
        if (argument == "--") return false;
        if (argument == "--password" || argument.starts_with("--password=")) return true;
    }
    return false;
}

}  // namespace

ArgumentsOutcome ReadBatchArguments(int argc, const char* const* argv, BatchOptions& options,
                                    std::string& text) {
    if (NamesAPassword(argc, argv)) {
        text = std::string(PROGRAM_NAME) +
               ": --password: an FTP password is never taken as an argument, which others can "
               "read; give --password-file FILE, set BRINDLEWICK_FTP_PASSWORD or type it when "
               "asked\n";
        return ArgumentsOutcome::BAD;
    }
    try {
        BatchCommandLine commandLine(options);
        return commandLine.Read(argc, argv, text);
    } catch (const std::exception& error) {
        // CLI11 throws on a wrongly built command line too; nothing of it leaves this module.
        text = std::string(PROGRAM_NAME) + ": " + error.what() + "\n";
        return ArgumentsOutcome::BAD;
    }
}

}  // namespace bw
