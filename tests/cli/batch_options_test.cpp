/*
 * Checks how a command line becomes either options to run with, an answer such as the help, or a
 * refusal that says what is wrong. Read() is the way in for each test: it lays out the arguments
 * as main() would receive them, calls ReadBatchArguments() and hands back outcome, options and
 * text together. The tests share no state and crawl nothing; a temporary folder is made where an
 * argument has to name an existing one. Accepted command lines are checked field by field or as
 * whole settings objects, refused ones by a fragment of their message.
 */
#include "cli/batch_options.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "servers/temp_dir.h"

namespace bw {
namespace {

// The outcome tells which part to look at: the options after RUN, the text after ANSWERED or BAD.
// Tests that expect RUN print the text on failure, as it then holds the reason for the refusal.
struct Reading {
    ArgumentsOutcome outcome;
    BatchOptions options;
    std::string text;
};

// Taken by value, so the program's name can be put in front, where argv[0] belongs, without
// touching the caller's list.
Reading Read(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "brindlewick-cli");
    std::vector<const char*> argv;
    // The pointers are taken after the insert, which may move the strings, and stay valid for the
    // call because the vector is not changed again.
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    Reading reading;
    reading.outcome = ReadBatchArguments(static_cast<int>(argv.size()), argv.data(),
                                         reading.options, reading.text);
    return reading;
}

TEST(BatchOptions, HttpTakesTheAddressAndDefaults) {
    const Reading reading = Read({"http", "www.example.com/index.html"});
    ASSERT_EQ(reading.outcome, ArgumentsOutcome::RUN) << reading.text;
    EXPECT_EQ(reading.options.source, SourceKind::HTTP);
    EXPECT_EQ(reading.options.target, "www.example.com/index.html");
    // The map goes to the current folder and the log to LOG.txt unless told otherwise; the FTP
    // process tests rely on this log name.
    EXPECT_EQ(reading.options.outputFolder, ".");
    EXPECT_EQ(reading.options.logFile, "LOG.txt");
    EXPECT_FALSE(reading.options.addLastModification);
    EXPECT_FALSE(reading.options.compress);
    EXPECT_FALSE(reading.options.changeFrequency);
    EXPECT_FALSE(reading.options.priorityPercent);
    EXPECT_FALSE(reading.options.pageLimit);
    EXPECT_FALSE(reading.options.writePartial);
    EXPECT_FALSE(reading.options.quiet);
    EXPECT_FALSE(reading.options.json);
    // Compared as a whole with default settings, so a field changed without an option asking for
    // it is noticed.
    EXPECT_EQ(reading.options.http, HttpCrawlSettings{});
}

TEST(BatchOptions, HttpTakesTheCrawlSettings) {
    // --no-certificate-check is the older name of --insecure.
    for (const char* insecure : {"--insecure", "--no-certificate-check"}) {
        // 16 is the highest number of connections accepted; the table of bad arguments refuses 17.
        const Reading reading = Read({"http", "https://staging.example.com/", "--connections", "16",
                                      "--pause", "250", insecure});
        ASSERT_EQ(reading.outcome, ArgumentsOutcome::RUN) << reading.text;
        EXPECT_EQ(
            reading.options.http,
            (HttpCrawlSettings{.connections = 16, .pauseMs = 250, .verifyCertificates = false}));
        // Dropping the certificate check must not loosen the robots.txt rule, which has an option
        // of its own.
        EXPECT_TRUE(reading.options.pageRules.obeyRobotsTxt);
    }
    EXPECT_FALSE(Read({"http", "www.example.com", "--no-robots"}).options.pageRules.obeyRobotsTxt);
}

TEST(BatchOptions, FtpTakesTheServerDomainUserAndPasswordFile) {
    const Reading reading = Read({"ftp", "ftp.example.com:2121", "--domain", "www.example.com",
                                  "--user", "anna", "--password-file", "/etc/brindlewick/ftp"});
    ASSERT_EQ(reading.outcome, ArgumentsOutcome::RUN) << reading.text;
    EXPECT_EQ(reading.options.source, SourceKind::FTP);
    // The port stays part of the target; the reader does not split it off.
    EXPECT_EQ(reading.options.target, "ftp.example.com:2121");
    EXPECT_EQ(reading.options.domain, "www.example.com");
    EXPECT_EQ(reading.options.ftpUser, "anna");
    // Only the path is kept at this stage. A file that cannot be opened is reported by the run
    // itself, with the outcome no-password.
    EXPECT_EQ(reading.options.passwordFile, "/etc/brindlewick/ftp");
    // A project may name an FTP server, so the password file goes with it too.
    const Reading project = Read({"--project", "site.bwproj", "--password-file", "pw"});
    ASSERT_EQ(project.outcome, ArgumentsOutcome::RUN) << project.text;
    EXPECT_EQ(project.options.passwordFile, "pw");
}

TEST(BatchOptions, EveryOptionBeforeOrAfterTheSource) {
    // Both the local source and -o are refused when their folder is missing, so a real one is
    // needed.
    test::TempDir folder;
    for (const bool optionsFirst : {false, true}) {
        // The source's name, its folder and a few options form one block and the remaining
        // settings another. The loop joins them in both orders and expects the same options each
        // time.
        const std::vector<std::string> source = {"local",       folder.Path(),
                                                 "--domain",    "www.example.test",
                                                 "--no-robots", "--index-as-folder"};
        // Daily has a capital on purpose: the frequency is recognized whatever its case.
        const std::vector<std::string> settings = {
            "-o",          folder.Path(),  "--log",           "run.log",     "--lastmod",
            "--gzip",      "--changefreq", "Daily",           "--priority",  "0.333",
            "--max-pages", "500",          "--write-partial", "--quiet",     "--json",
            "--exclude",   "/private/**",  "--skip-in-map",   "re:^/drafts/"};
        std::vector<std::string> arguments = optionsFirst ? settings : source;
        const std::vector<std::string>& rest = optionsFirst ? source : settings;
        arguments.insert(arguments.end(), rest.begin(), rest.end());
        const Reading reading = Read(arguments);
        ASSERT_EQ(reading.outcome, ArgumentsOutcome::RUN) << reading.text;
        const BatchOptions& options = reading.options;
        EXPECT_EQ(options.source, SourceKind::LOCAL);
        EXPECT_EQ(options.target, folder.Path());
        EXPECT_EQ(options.domain, "www.example.test");
        EXPECT_FALSE(options.pageRules.obeyRobotsTxt);
        EXPECT_TRUE(options.pageRules.indexFileAsDirectory);
        // One rule from --exclude and one from --skip-in-map; both options feed the same list.
        EXPECT_EQ(options.pageRules.exclusionRules.size(), 2u);
        EXPECT_EQ(options.outputFolder, folder.Path());
        EXPECT_EQ(options.logFile, "run.log");
        EXPECT_TRUE(options.addLastModification);
        EXPECT_TRUE(options.compress);
        EXPECT_EQ(options.changeFrequency, ChangeFrequency::DAILY);
        EXPECT_EQ(options.priorityPercent, 33);  // rounded to hundredths
        EXPECT_EQ(options.pageLimit, 500u);
        EXPECT_TRUE(options.writePartial);
        EXPECT_TRUE(options.quiet);
        EXPECT_TRUE(options.json);
    }
}

TEST(BatchOptions, PageRulesGoWithEverySource) {
    using Action = ExclusionRule::Action;
    using Syntax = ExclusionRule::Syntax;
    // Rules are given before and after the source and must end up in one list in command line
    // order. A leading re: marks a regular expression and is removed, so re:\.pdf$ is kept as
    // \.pdf$; without it the text is a path pattern. The option picks the action: --exclude stops
    // the crawl there, --skip-in-map leaves the page out of the map.
    const Reading http = Read({"--exclude", "/tmp/*", "http", "www.example.com", "--no-robots",
                               "--exclude", "re:\\.pdf$", "--skip-in-map", "/**/print.html"});
    ASSERT_EQ(http.outcome, ArgumentsOutcome::RUN) << http.text;
    EXPECT_EQ(http.options.pageRules,
              (PageRuleSettings{
                  .obeyRobotsTxt = false,
                  .indexFileAsDirectory = false,
                  .exclusionRules = {
                      {u"/tmp/*", Syntax::PATH_PATTERN, Action::DO_NOT_CRAWL},
                      {u"\\.pdf$", Syntax::REGULAR_EXPRESSION, Action::DO_NOT_CRAWL},
                      {u"/**/print.html", Syntax::PATH_PATTERN, Action::LEAVE_OUT_OF_MAP}}}));
    // By default robots.txt is obeyed and nothing is excluded.
    EXPECT_EQ(Read({"http", "www.example.com"}).options.pageRules, PageRuleSettings{});
    const Reading ftp = Read({"ftp", "ftp.example.com", "--domain", "www.example.com", "--user",
                              "crawler", "--index-as-folder", "--exclude", "/cgi-bin/**"});
    ASSERT_EQ(ftp.outcome, ArgumentsOutcome::RUN) << ftp.text;
    // The expected rule gives its pattern alone, so the defaults of ExclusionRule have to match
    // what --exclude produces for a plain pattern.
    EXPECT_EQ(ftp.options.pageRules, (PageRuleSettings{.obeyRobotsTxt = true,
                                                       .indexFileAsDirectory = true,
                                                       .exclusionRules = {{u"/cgi-bin/**"}}}));
    // Page rules may accompany a project, unlike --priority, --changefreq and --max-pages, which
    // are refused beside one.
    const Reading project = Read({"--project", "site.bwproj", "--skip-in-map", "re:^/old/"});
    ASSERT_EQ(project.outcome, ArgumentsOutcome::RUN) << project.text;
    EXPECT_EQ(project.options.pageRules.exclusionRules,
              (std::vector<ExclusionRule>{
                  {u"^/old/", Syntax::REGULAR_EXPRESSION, Action::LEAVE_OUT_OF_MAP}}));
}

TEST(BatchOptions, HelpAndVersionAreAnswered) {
    const Reading version = Read({"--version"});
    // An answered command line is neither a run nor an error: the text is the whole result.
    EXPECT_EQ(version.outcome, ArgumentsOutcome::ANSWERED);
    EXPECT_EQ(version.text, "brindlewick-cli 1.0.1.1\n");
    // Help is asked for the program and for single sources. The bare http and ftp lack their
    // required arguments here, and --help has to win over that complaint.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--help"}, {"http", "--help"}, {"ftp", "--help"}}) {
        const Reading help = Read(arguments);
        EXPECT_EQ(help.outcome, ArgumentsOutcome::ANSWERED);
        EXPECT_NE(help.text.find("Usage:"), std::string::npos) << help.text;
    }
    // The program's help lists every source.
    const std::string help = Read({"--help"}).text;
    // The line break and two spaces tie each name to the start of a line in the list, so the word
    // appearing elsewhere in the help does not count.
    for (const char* source : {"\n  http ", "\n  local ", "\n  ftp "}) {
        EXPECT_NE(help.find(source), std::string::npos) << source << "\n" << help;
    }
}

TEST(BatchOptions, AProjectTakesThePlaceOfTheSource) {
    const Reading reading = Read({"--project", "site.bwproj", "--save", "--lastmod", "--json"});
    ASSERT_EQ(reading.outcome, ArgumentsOutcome::RUN) << reading.text;
    // No such file exists here; reading the arguments keeps the name without opening the project.
    EXPECT_EQ(reading.options.projectFile, "site.bwproj");
    EXPECT_TRUE(reading.options.saveProject);
    EXPECT_TRUE(reading.options.addLastModification);
    // The project supplies the source, so no target is set.
    EXPECT_TRUE(reading.options.target.empty());
    const Reading unsaved = Read({"--project", "site.bwproj"});
    ASSERT_EQ(unsaved.outcome, ArgumentsOutcome::RUN) << unsaved.text;
    // Saving changes the user's file, so it happens only on request.
    EXPECT_FALSE(unsaved.options.saveProject);
}

TEST(BatchOptions, BadArgumentsSayWhatIsWrong) {
    // An existing folder keeps a case to one mistake: the local source without --domain must fail
    // for the domain, not for its folder.
    test::TempDir folder;
    struct Case {
        std::vector<std::string> arguments;
        // A fragment that the message must contain, mostly the option or value at fault, so that
        // the wording around it may change.
        std::string says;
    };
    // Limits are tried just outside: 0 and 17 connections, and a pattern of 1001 characters
    // against a limit of 1000. The nan cases need a check of their own, because comparisons with
    // NaN are false and a test for "below 0 or above 1" would not catch it.
    const Case cases[] = {
        {{}, "name a source (http, local or ftp) or a project (--project)"},
        {{"http"}, "ADDRESS is required"},
        {{"local", folder.Path()}, "--domain is required"},
        {{"local", folder.Path() + "/missing", "--domain", "www.example.test"}, "missing"},
        {{"http", "a.example", "-o", folder.Path() + "/missing"}, "missing"},
        {{"http", "a.example", "--changefreq", "sometimes"}, "sometimes"},
        {{"http", "a.example", "--priority", "1.5"}, "1.5"},
        {{"http", "a.example", "--priority", "high"}, "high"},
        {{"http", "a.example", "--priority", "nan"}, "nan is not a number"},
        {{"http", "a.example", "--priority", "-nan"}, "-nan is not a number"},
        {{"http", "a.example", "--max-pages", "0"}, "--max-pages"},
        {{"http", "a.example", "--max-pages", "-3"}, "--max-pages"},
        {{"http", "a.example", "--bogus"}, "--bogus"},
        {{"http", "a.example", "--connections", "0"}, "--connections"},
        {{"http", "a.example", "--connections", "17"}, "--connections"},
        {{"http", "a.example", "--pause", "60001"}, "--pause"},
        {{"local", folder.Path(), "--domain", "www.example.test", "--connections", "2"},
         "--connections"},
        {{"ftp", "ftp.example.com", "--user", "anna"}, "--domain is required"},
        {{"ftp", "ftp.example.com", "--domain", "www.example.com"}, "--user is required"},
        {{"http", "a.example", "--password-file", "pw"}, "--password-file is for an FTP server"},
        // A project names its source, runs whole and holds the map's choices.
        {{"--project", "site.bwproj", "http", "a.example"}, "not both"},
        {{"http", "a.example", "--save"}, "--save requires --project"},
        {{"--project", "site.bwproj", "--max-pages", "5"}, "--max-pages excludes --project"},
        {{"--project", "site.bwproj", "--priority", "0.5"}, "--priority excludes --project"},
        {{"--project", "site.bwproj", "--changefreq", "daily"}, "--changefreq excludes --project"},
        // A folder's index file is a site image's; the FTP crawl reads no robots.txt.
        {{"http", "a.example", "--index-as-folder"}, "--index-as-folder"},
        {{"ftp", "ftp.example.com", "--domain", "www.example.com", "--user", "u", "--no-robots"},
         "--no-robots"},
        // A rule that cannot be used is refused with the reason.
        {{"http", "a.example", "--exclude", ""}, "--exclude : the pattern is empty"},
        {{"http", "a.example", "--exclude", "re:"}, "--exclude re:: the pattern is empty"},
        {{"http", "a.example", "--skip-in-map", "re:(a"},
         "--skip-in-map re:(a: not a regular expression: missing )"},
        {{"http", "a.example", "--exclude", "/a\tb"}, "control character"},
        {{"http", "a.example", "--exclude", std::string(1001, 'a')}, "longer than 1000"},
    };
    for (const Case& bad : cases) {
        const Reading reading = Read(bad.arguments);
        // The expected fragment is printed on failure because it identifies the case in the table.
        EXPECT_EQ(reading.outcome, ArgumentsOutcome::BAD) << bad.says;
        EXPECT_NE(reading.text.find(bad.says), std::string::npos) << reading.text;
    }
}

TEST(BatchOptions, APasswordIsNeverTakenAsAnArgumentNorRepeated) {
    // Covers both spellings, the value as the next argument and the value after an equals sign,
    // and the option both after and before the source.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"ftp", "ftp.example.com", "--domain", "a.io", "--user", "anna", "--password",
              "s3cret"},
             {"--password=s3cret", "http", "a.example"},
         }) {
        const Reading reading = Read(arguments);
        EXPECT_EQ(reading.outcome, ArgumentsOutcome::BAD);
        EXPECT_NE(reading.text.find("never taken as an argument"), std::string::npos)
            << reading.text;
        // Quoting the offending argument, as other refusals do, would put the password on the
        // screen or into a log.
        EXPECT_EQ(reading.text.find("s3cret"), std::string::npos) << reading.text;
    }
}

}  // namespace
}  // namespace bw
