// LOG.txt as the program keeps it: created at start-up in the start directory (not on a
// screen too small to start), held for the run against a second copy of the program, and
// closed with exactly the entries written when the program ends.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "folder_watch.h"
#include "servers/child_process.h"
#include "servers/temp_dir.h"
#include "shell/application.h"
#include "shell/program_texts.h"
#include "ui_support/ui_environment.h"

namespace bw {
namespace {

constexpr std::uint32_t PROGRAM_TIMEOUT_MS = 20000;

std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Starts the program in folder on an offscreen screen of width x height.
void StartProgram(test::ChildProcess& program, const std::string& folder, int width, int height) {
    std::string error;
    ASSERT_TRUE(program.Start({"/bin/sh", "-c", "cd \"$0\" && QT_QPA_PLATFORM=\"$1\" exec \"$2\"",
                               folder, test::OffscreenPlatform(width, height), BW_PROGRAM},
                              false, error))
        << error;
}

// True when no other process holds the file: the exclusive hold could be taken.
bool IsFree(const std::string& path) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    const bool free = flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    close(descriptor);
    return free;
}

// The Application of the program, built in this process with folder as start directory.
class StartedIn {
  public:
    explicit StartedIn(const std::string& folder) : previous(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
        application = std::make_unique<Application>(0);
        std::filesystem::current_path(previous);
    }
    std::unique_ptr<Application> application;

  private:
    std::filesystem::path previous;
};

TEST(LogFileOfTheProgram, StartUpOnATooSmallScreenLeavesNoLogFile) {
    for (auto [width, height] : {std::pair{1023, 768}, std::pair{1024, 767}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        test::TempDir folder;
        test::ChildProcess program;
        StartProgram(program, folder.Path(), width, height);
        const int status = program.Wait();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/LOG.txt"));
    }

    // The smallest screen that starts gets its log file.
    test::TempDir folder;
    test::FolderWatch watch(folder.Path());
    test::ChildProcess program;
    StartProgram(program, folder.Path(), 1024, 768);
    EXPECT_TRUE(watch.WaitFor("LOG.txt", IN_CREATE, PROGRAM_TIMEOUT_MS));
    EXPECT_FALSE(program.HasExited());
}

// When LOG.txt cannot be had, the log panel says so and why from the start, and the program
// goes on without it.
TEST(LogFileOfTheProgram, ALogFileThatCannotBeCreatedIsReportedInThePanel) {
    struct Case {
        const char* name;
        std::function<void(const std::string& folder)> prepare;
        std::u16string_view reason;
    };
    std::unique_ptr<StartedIn> holder;
    std::vector<Case> cases = {
        {"held by another copy",
         [&holder](const std::string& folder) { holder = std::make_unique<StartedIn>(folder); },
         u"another copy of Brindlewick keeps its log there"},
        {"a folder named LOG.txt",
         [](const std::string& folder) { std::filesystem::create_directory(folder + "/LOG.txt"); },
         u"Is a directory"},
    };
    if (geteuid() != 0) {  // the superuser writes into read-only folders all the same
        cases.push_back({"a read-only folder",
                         [](const std::string& folder) { chmod(folder.c_str(), 0555); },
                         u"Permission denied"});
    }
    LoadProgramTexts(0);
    (void)RegisterApplicationClasses(0);  // for the windows; a second time changes nothing
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir folder;
        c.prepare(folder.Path());
        StartedIn program(folder.Path());
        ASSERT_TRUE(program.application->initialised);
        EXPECT_FALSE(program.application->processingLog.IsLogFileOpen());
        const std::u16string& text = program.application->processingLog.Text();
        EXPECT_TRUE(text.starts_with(u"LOG.txt could not be created in "));
        EXPECT_NE(text.find(std::u16string(c.reason) + u". The log stays in this panel only."),
                  std::u16string::npos);
        ASSERT_TRUE(program.application->CreateWindows()) << "the program goes on";
        chmod(folder.Path().c_str(), 0755);
        holder.reset();
    }
}

TEST(LogFileOfTheProgram, ASecondProgramInTheSameFolderLeavesTheFirstOnesLogIntact) {
    test::TempDir folder;
    const std::string logPath = folder.Path() + "/LOG.txt";
    StartedIn first(folder.Path());
    ASSERT_TRUE(first.application->initialised);
    ASSERT_TRUE(first.application->processingLog.IsLogFileOpen());
    first.application->processingLog.AppendLine(u"OK Getting HTTP Page www.example.test/a.html");
    const std::string firstBytes = "OK Getting HTTP Page www.example.test/a.html\r\n\r\n";
    ASSERT_EQ(ReadBytes(logPath), firstBytes);

    {
        test::FolderWatch watch(folder.Path());
        test::ChildProcess second;
        StartProgram(second, folder.Path(), 1024, 768);
        // The second program opens LOG.txt, finds it held and lets it go again.
        ASSERT_TRUE(
            watch.WaitFor("LOG.txt", IN_CLOSE_WRITE | IN_CLOSE_NOWRITE, PROGRAM_TIMEOUT_MS));
        EXPECT_FALSE(second.HasExited()) << "the second program runs without a log file";
        EXPECT_EQ(ReadBytes(logPath), firstBytes);
    }

    first.application->processingLog.AppendLine(u"OK Getting HTTP Page www.example.test/b.html");
    EXPECT_EQ(ReadBytes(logPath),
              firstBytes + "OK Getting HTTP Page www.example.test/b.html\r\n\r\n");
}

TEST(LogFileOfTheProgram, AtTheEndTheLogIsClosedWithExactlyTheEntriesWritten) {
    test::TempDir folder;
    const std::string logPath = folder.Path() + "/LOG.txt";
    ASSERT_TRUE(folder.WriteFile("LOG.txt", std::string(10000, 'o')));  // an earlier run's
    {
        StartedIn program(folder.Path());
        ASSERT_TRUE(program.application->processingLog.IsLogFileOpen());
        EXPECT_EQ(std::filesystem::file_size(logPath), 0u) << "created anew at every start";
        EXPECT_FALSE(IsFree(logPath)) << "held for the whole run";
        program.application->processingLog.AppendLine(u"Starting of Site Map Generating...");
        program.application->processingLog.AppendLine(u"The Site Map was Generated Succesfully");
    }
    EXPECT_EQ(ReadBytes(logPath),
              "Starting of Site Map Generating...\r\n\r\n"
              "The Site Map was Generated Succesfully\r\n\r\n");
    EXPECT_TRUE(IsFree(logPath));
}

}  // namespace
}  // namespace bw
