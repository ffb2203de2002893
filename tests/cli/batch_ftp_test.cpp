// The batch program's FTP crawl as a real process against the scripted FTP server: the map and
// LOG.txt of the desktop program for the same server, the password from a file, the
// environment or the terminal (a pseudo-terminal, echo off) and never anywhere else, a
// password that cannot be had refused before the server is asked, and a project of an FTP
// server crawled with the same password sources.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>

#include "batch_process.h"
#include "content/utf8_text.h"
#include "expected_files.h"
#include "local_crawl_harness.h"
#include "platform/files/scratch_folder.h"
#include "project/project_file.h"
#include "servers/refusing_port.h"
#include "servers/scripted_ftp_server.h"
#include "servers/served_fixture.h"
#include "servers/temp_dir.h"
#include "sitemap/xml_validation.h"

namespace bw {
namespace {

using test::BatchLaunch;
using test::BatchProcess;
using test::ReadWholeFile;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr char USER[] = "anna";
constexpr char PASSWORD[] = "Lim3-Tree-Pa55";
// WaitForTerminalText() looks for this text as it stands, so it has to change together with USER
// and the server name in FtpArguments().
constexpr char PROMPT[] = "FTP password for anna at ftp.example.test: ";

// Serve() comes first in a test, because Launch() reads the server's port. Run() or the test
// itself then drives process, and the Expect helpers read what that run left in the folders, in
// its output and on the server. The helpers that assert return void, as a failed ASSERT returns
// without a value.
class BatchFtp : public ::testing::Test {
  protected:
    // The fixture site on a new scripted FTP server, reached as ftp.example.test.
    void Serve(test::FtpScript script = {}) {
        std::string error;
        // A test may call Serve() for several cases; the fixture is copied for the first and
        // served again for the others.
        if (!siteCopied) {
            ASSERT_TRUE(
                test::CopyFixture("http_basic", site.Path(), test::UtcTime(2024, 3, 15, 10, 0, 0),
                                  {{"about.html", test::UtcTime(2023, 12, 24, 23, 59, 59)}}, error))
                << error;
            siteCopied = true;
        }
        // The earlier server is gone before the next one starts, so the commands checked later are
        // those of the current case.
        server.reset();
        ASSERT_TRUE(
            server.emplace().Start(script.Serve(site.Path()).Account(USER, PASSWORD), error))
            << error;
    }
    // The program with arguments, the server's name and the site's own host (where the
    // directory probe finds nobody) sent to their loopback ports.
    BatchLaunch Launch(const std::vector<std::string>& arguments) const {
        BatchLaunch launch;
        launch.argv = {BW_HOSTED_CLI_PROGRAM};
        launch.argv.insert(launch.argv.end(), arguments.begin(), arguments.end());
        // The log is named by a relative path unless --log is given, so starting here is what puts
        // LOG.txt where Log() reads it.
        launch.directory = startFolder.Path();
        launch.environment.push_back(
            "BW_TEST_HOST=ftp.example.test:" + std::to_string(server->Port()) +
            ",www.example.test:" + std::to_string(webPort.Port()));
        return launch;
    }
    // The map goes to a folder other than the start folder, which keeps it apart from the log and
    // lets both be searched for the password.
    std::vector<std::string> FtpArguments() const {
        return {"ftp", "ftp.example.test", "--domain", "www.example.test", "--user", USER,
                "-o",  mapFolder.Path()};
    }
    // A password file in a folder of its own (never searched for the password) with mode.
    std::string PasswordFile(const std::string& name, const std::string& content,
                             mode_t mode = 0600) const {
        const std::string path = secrets.Path() + "/" + name;
        test::WriteFileBytes(path, content);
        // An explicit chmod gives exactly the asked mode whatever the umask is; the cases with
        // 0644 and 0640 depend on those bits.
        chmod(path.c_str(), mode);
        return path;
    }
    // Can be called again within a test: Finish() has reaped the last child by then and the next
    // run replaces the output files.
    void Run(const BatchLaunch& launch) {
        std::string why;
        ASSERT_TRUE(RunBatch(launch, process, why)) << why;
    }
    void ExpectFile(const std::string& scenario, const std::string& name,
                    const std::string& actual) {
        std::string why;
        EXPECT_TRUE(test::MatchesExpectedFile(scenario, name, actual, why)) << why;
    }
    std::string MapFile() const { return mapFolder.Path() + "/sitemap.xml"; }
    // Times and the temporary map folder differ from run to run, so both are masked before the log
    // is compared with a stored file.
    std::string Log() const {
        return test::MaskCrawlTimes(test::MaskFolder(ReadWholeFile(startFolder.Path() + "/LOG.txt"),
                                                     mapFolder.Path(), "<map>"));
    }
    // The desktop program's map and LOG.txt of the same server, and the password nowhere.
    void ExpectDesktopsMapAndLogWithoutThePassword(const std::string& logScenario) {
        EXPECT_EQ(process.ExitCode(), 0) << process.Errors();
        ExpectFile(logScenario, "LOG.txt", Log());
        // The map is held against ftp_basic for the active run too: how the data connection is
        // made shows in the log but must not change the map.
        ExpectFile("ftp_basic", "sitemap.xml", ReadWholeFile(MapFile()));
        EXPECT_TRUE(test::ValidatesAgainst(MapFile(), "sitemap.xsd"));
        // The counts add up: 7 pages in the map and 1 failed make the 8 found.
        EXPECT_THAT(process.Errors(), HasSubstr("8 pages found, 7 in the map, 1 failed"));
        ExpectNoPasswordLeft();
        // The server was given it, once.
        EXPECT_THAT(server->WorkCommands(), ::testing::Contains("PASS ****"));
    }
    // Searches the files of the start and map folders and both output streams. The secrets folder
    // is left out, since the password file there holds the password by design.
    void ExpectNoPasswordLeft() {
        EXPECT_THAT(test::FilesHolding(startFolder.Path(), PASSWORD), IsEmpty());
        EXPECT_THAT(test::FilesHolding(mapFolder.Path(), PASSWORD), IsEmpty());
        EXPECT_THAT(process.Output(), Not(HasSubstr(PASSWORD)));
        EXPECT_THAT(process.Errors(), Not(HasSubstr(PASSWORD)));
    }

    test::TempDir site;
    bool siteCopied = false;
    // Optional, so that Serve() can end one server and build another in its place.
    std::optional<test::ScriptedFtpServer> server;
    test::RefusingPort webPort;
    test::TempDir startFolder;
    test::TempDir mapFolder;
    test::TempDir secrets;
    // Declared last and so destroyed first: a child still running after a failed assertion is
    // killed before its folders and servers go away.
    BatchProcess process;
};

// Two runs cover both transfer modes and both password sources by pairing them, instead of trying
// all four combinations.
TEST_F(BatchFtp, CrawlsTheServerAsTheDesktopProgramDoesWithThePasswordOfAFileOrTheEnvironment) {
    struct Case {
        const char* name;
        bool refusePassive;
        bool fromFile;  // else from the environment
        const char* logScenario;
    };
    const Case cases[] = {
        {"passive, a password file", false, true, "ftp_basic"},
        {"active, the environment", true, false, "ftp_active"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Serve(c.refusePassive ? test::FtpScript().RefusePassive() : test::FtpScript());
        std::vector<std::string> arguments = FtpArguments();
        arguments.push_back("--lastmod");
        if (c.fromFile) {
            // The file ends in CR LF, yet the account expects PASSWORD alone, so the crawl
            // succeeds when the program drops the whole line ending and not just the LF.
            arguments.insert(
                arguments.end(),
                {"--password-file", PasswordFile("crlf", std::string(PASSWORD) + "\r\n")});
        }
        BatchLaunch launch = Launch(arguments);
        if (!c.fromFile) {
            launch.environment.push_back(std::string("BRINDLEWICK_FTP_PASSWORD=") + PASSWORD);
        }
        Run(launch);
        ExpectDesktopsMapAndLogWithoutThePassword(c.logScenario);
    }
}

TEST_F(BatchFtp, APasswordThatCannotBeHadEndsTheRunBeforeTheServerIsAsked) {
    Serve();
    struct Case {
        const char* name;
        std::vector<std::string> arguments;  // after the FTP arguments
        std::string environment;             // a password variable, when not empty
        std::string says;
    };
    // One byte over the limit of 1024 that the message names.
    const std::string longLine(1025, 'x');
    // Each text is a fragment of the message. The first stops after "chmod 600 " because a
    // temporary path follows; the second shows that read permission for the group alone is enough
    // to refuse the file.
    const std::vector<Case> cases = {
        {"a file others may read",
         {"--password-file", PasswordFile("others", PASSWORD, 0644)},
         {},
         "may be read or changed by others than its owner (mode 0644): make it the owner's "
         "alone (chmod 600 "},
        {"a file its group may read",
         {"--password-file", PasswordFile("group", PASSWORD, 0640)},
         {},
         "(mode 0640)"},
        {"no such file",
         {"--password-file", secrets.Path() + "/missing"},
         {},
         "cannot open the password file " + secrets.Path() + "/missing: No such file"},
        {"a line too long",
         {"--password-file", PasswordFile("long", longLine + "\n")},
         {},
         "is longer than 1024 bytes"},
        {"not UTF-8", {}, "BRINDLEWICK_FTP_PASSWORD=\xff\xfe", "is not UTF-8 text"},
        {"no source and no terminal",
         {},
         {},
         "no FTP password: give --password-file FILE or set BRINDLEWICK_FTP_PASSWORD, or run on "
         "a terminal to be asked"},
    };
    // The cases share one server, so the check of its commands at the end speaks for all of them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = FtpArguments();
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        arguments.push_back("--json");
        // The launch leaves errorOnTerminal unset, so the child has a session without a terminal
        // and standard input from /dev/null. With no source given there is then nobody to ask, and
        // the run ends instead of waiting.
        BatchLaunch launch = Launch(arguments);
        if (!c.environment.empty()) launch.environment.push_back(c.environment);
        Run(launch);
        EXPECT_EQ(process.ExitCode(), 2);
        EXPECT_THAT(process.Errors(), HasSubstr(c.says));
        // With --json, standard output has to stay parseable even when no crawl takes place; the
        // message for people goes to standard error.
        EXPECT_EQ(nlohmann::json::parse(process.Output())["outcome"], "no-password");
        EXPECT_FALSE(std::filesystem::exists(MapFile()));
        ExpectNoPasswordLeft();
    }
    // An argument that would be a password is refused without being repeated.
    std::vector<std::string> arguments = FtpArguments();
    // Kept out of the table because this is refused while the arguments are read, before a
    // password is looked for.
    arguments.insert(arguments.end(), {"--password", PASSWORD});
    Run(Launch(arguments));
    EXPECT_EQ(process.ExitCode(), 2);
    EXPECT_THAT(process.Errors(), HasSubstr("never taken as an argument"));
    ExpectNoPasswordLeft();

    // Covers all seven runs, the six cases and the --password one: none sent the server a command.
    EXPECT_THAT(server->Commands(), IsEmpty());
}

TEST_F(BatchFtp, OnATerminalThePasswordIsAskedWithoutEcho) {
    Serve();
    std::vector<std::string> arguments = FtpArguments();
    arguments.push_back("--lastmod");
    BatchLaunch launch = Launch(arguments);
    // Puts standard error on a pseudo-terminal, so Errors() collects what the terminal shows.
    launch.errorOnTerminal = true;
    std::string why;
    // Start() and Finish() are called apart here, because the test has to act between the prompt
    // and the end of the run.
    ASSERT_TRUE(process.Start(launch, why)) << why;
    ASSERT_TRUE(process.WaitForTerminalText(PROMPT)) << process.Errors();
    // Checked as soon as the prompt is seen, so the program has to switch echo off before it
    // prints the prompt.
    EXPECT_EQ(process.TerminalLocalModes() & ECHO, 0u);
    // Read while the program waits at the prompt, since the entry in /proc disappears once
    // Finish() has reaped the process.
    const std::string commandLine =
        ReadWholeFile("/proc/" + std::to_string(process.Pid()) + "/cmdline");
    // Shows that the command line was really read; an empty string would also pass the later check
    // that the password is absent.
    EXPECT_THAT(commandLine, HasSubstr("ftp.example.test"));

    ASSERT_TRUE(process.Type(std::string(PASSWORD) + "\n"));
    ASSERT_TRUE(process.Finish());
    EXPECT_THAT(commandLine, Not(HasSubstr(PASSWORD)));
    // The test still holds its side of the terminal after the program has ended, so the modes left
    // behind can be read.
    EXPECT_NE(process.TerminalLocalModes() & ECHO, 0u) << "the terminal's echo was not restored";
    ExpectDesktopsMapAndLogWithoutThePassword("ftp_basic");
}

TEST_F(BatchFtp, CtrlCAtThePromptStopsTheRunAndGivesTheTerminalItsEchoBack) {
    Serve();
    BatchLaunch launch = Launch(FtpArguments());
    launch.errorOnTerminal = true;
    std::string why;
    ASSERT_TRUE(process.Start(launch, why)) << why;
    ASSERT_TRUE(process.WaitForTerminalText(PROMPT)) << process.Errors();
    // Part of a password and then the Ctrl-C character, which the terminal turns into SIGINT for
    // the program in its foreground. This works because Start() gives the child a session whose
    // controlling terminal this is.
    ASSERT_TRUE(process.Type("Lim3\x03"));
    ASSERT_TRUE(process.Finish());

    // Being stopped has an exit code of its own, 4, apart from the 2 of a password that cannot be
    // had.
    EXPECT_EQ(process.ExitCode(), 4) << process.Errors();
    EXPECT_THAT(process.Errors(), HasSubstr("stopped by a signal"));
    EXPECT_NE(process.TerminalLocalModes() & ECHO, 0u) << "the terminal's echo was not restored";
    EXPECT_THAT(server->Commands(), IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(MapFile()));
}

TEST_F(BatchFtp, AProjectOfAnFtpServerIsCrawledWithThePasswordOfTheSameSources) {
    Serve();
    // The site as the desktop program's user curated it: about.html out of the map.
    test::LocalCrawlHarness first;
    // A local crawl of the folder the FTP server serves yields the page tree, which is then saved
    // under settings that name the FTP server.
    ASSERT_TRUE(first.Crawl(u"www.example.test", Utf8ToWide(site.Path())));
    ASSERT_TRUE(first.tree.ApplyToBranch(first.Find("about.html"), EditKind::CHECK, 2));
    const ProjectSettings settings{{.kind = SourceKind::FTP,
                                    .domain = u"www.example.test",
                                    .server = u"ftp.example.test",
                                    .userName = Utf8ToWide(USER)},
                                   false};
    // Lies in the start folder, so ExpectNoPasswordLeft() searches the saved project as well.
    const std::string project = startFolder.Path() + "/site.bwproj";
    std::u16string problem;
    ASSERT_TRUE(SaveProject(Utf8ToWide(project), settings, first.tree, problem))
        << WideToUtf8(problem);

    // Server, domain and user are not given as arguments; they have to come from the project,
    // which the USER command checked below confirms.
    Run(Launch({"--project", project, "--save", "-o", mapFolder.Path(), "--password-file",
                PasswordFile("project", PASSWORD), "--json"}));
    ASSERT_EQ(process.ExitCode(), 0) << process.Errors();
    const nlohmann::json summary = nlohmann::json::parse(process.Output());
    EXPECT_EQ(summary["project_saved"], true);
    // One fewer than the 7 of the plain FTP crawl, because about.html stays out as the project has
    // it.
    EXPECT_EQ(summary["pages_in_map"], 6);
    const std::string map = ReadWholeFile(MapFile());
    // Addresses in the map are built from the web domain, not from the name of the FTP server the
    // pages were read from.
    EXPECT_THAT(map, HasSubstr("<loc>http://www.example.test/index.html</loc>"));
    EXPECT_THAT(map, Not(HasSubstr("about.html")));
    EXPECT_THAT(server->WorkCommands(), ::testing::Contains("USER anna"));
    // The project saved back holds no password either.
    ExpectNoPasswordLeft();
}

}  // namespace
}  // namespace bw
