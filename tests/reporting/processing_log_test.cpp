#include "reporting/processing_log.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/codepage/utf8.h"
#include "platform/files/scratch_folder.h"
#include "platform/services/fake_time.h"
#include "recording_log_view.h"

namespace bw {
namespace {

using test::FileExists;
using test::ReadFileBytes;
using test::RecordingLogView;
using test::ScratchFolder;

std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

class ProcessingLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log = std::make_unique<ProcessingLog>();
        ASSERT_TRUE(log->OpenLogFile(Wide(scratch.Path())));
        ASSERT_TRUE(log->IsLogFileOpen());
        log->AttachView(&view);
    }
    std::string LogFileBytes() const { return ReadFileBytes(scratch.File("LOG.txt")); }

    ScratchFolder scratch;
    RecordingLogView view;
    std::unique_ptr<ProcessingLog> log;
};

TEST_F(ProcessingLogTest, EntriesGoToThePanelAndTheFile) {
    log->AppendLine(u"e1");
    log->AppendLine(u"e2");
    log->AppendLine(u"e3");
    EXPECT_EQ(log->Text(), u"e1\r\ne2\r\ne3");
    EXPECT_EQ(view.text, u"e1\r\ne2\r\ne3");
    EXPECT_EQ(view.lastScroll, RecordingLogView::Scroll::BOTTOM);
    // The file is complete after every entry, not only at the end.
    EXPECT_EQ(LogFileBytes(), "e1\r\n\r\ne2\r\n\r\ne3\r\n\r\n");
    EXPECT_EQ(log->LogFileOffset(), 18u);
}

TEST_F(ProcessingLogTest, ViewIsSentOnlyTheNewEntry) {
    log->AppendLine(u"e1");
    log->AppendLine(u"e2");
    EXPECT_EQ(view.appended, (std::vector<std::u16string>{u"e1", u"\r\ne2"}));
    EXPECT_EQ(view.setCount, 1);  // the attach only
}

TEST_F(ProcessingLogTest, FileHoldsUtf8) {
    log->AppendLine(u"\u00C4");
    EXPECT_EQ(LogFileBytes(), "\xC3\x84\r\n\r\n");
}

// The ASCII start of an entry is copied as it is, the rest converted: together they give the
// bytes of the general conversion, wherever the first non-ASCII unit stands.
TEST_F(ProcessingLogTest, FileBytesAreTheUtf8OfEachEntry) {
    const std::u16string_view entries[] = {
        u"OK File Parsing /site/a.html",         u"\u00C4rger",
        u"OK File Parsing /site/caf\u00E9.html", u"tail \U0001F600",
        u"lone \xD800 high, lone \xDC00 low",    u"\x7F\x80\u07FF\u0800\uFFFF",
    };
    std::string expected;
    for (std::u16string_view entry : entries) {
        log->AppendLine(entry);
        AppendUtf16AsUtf8(entry, expected);
        expected += "\r\n\r\n";
    }
    EXPECT_EQ(LogFileBytes(), expected);
}

TEST_F(ProcessingLogTest, StageEntries) {
    struct Case {
        LogResult result;
        std::u16string_view detail1, detail2, detail3;
        std::u16string_view expected;
    };
    const Case cases[] = {
        {LOG_FAILED, u"host", u"", u"404", u"Failed Getting HTTP Page host 404"},
        {LOG_OK, u"", u"", u"", u"OK Getting HTTP Page"},
        {LOG_OK, u"host/a.html", u"", u"", u"OK Getting HTTP Page host/a.html"},
        {static_cast<LogResult>(7), u"only", u"details", u"", u"only details"},
    };
    log->SelectStage(STAGE_HTTP_GET);
    for (const Case& c : cases) {
        log->ClearLog();
        EXPECT_TRUE(log->LogStage(log->StageText(), c.result, c.detail1, c.detail2, c.detail3));
        EXPECT_EQ(log->Text(), c.expected);
    }
    // A failure says why after a colon, with or without a detail.
    const Case failures[] = {
        {LOG_FAILED, u"/gone.html", u"HTTP status 404 Not Found", u"",
         u"Failed Getting HTTP Page /gone.html: HTTP status 404 Not Found"},
        {LOG_FAILED, u"", u"Timed out", u"", u"Failed Getting HTTP Page: Timed out"},
    };
    for (const Case& c : failures) {
        log->ClearLog();
        EXPECT_TRUE(log->LogFailure(c.detail1, c.detail2));
        EXPECT_EQ(log->Text(), c.expected);
    }
}

TEST_F(ProcessingLogTest, NothingIsLoggedWithoutAStageOrText) {
    EXPECT_FALSE(log->LogStage(LOG_OK, u"detail"));  // no stage selected yet
    EXPECT_FALSE(log->LogFailure(u"detail", u"reason"));
    EXPECT_FALSE(log->JoinParts(u"", u"", u"", u""));
    EXPECT_FALSE(log->AppendLine(u""));
    EXPECT_EQ(log->Text(), u"");
    EXPECT_EQ(LogFileBytes(), "");

    EXPECT_TRUE(log->JoinParts(u"", u"", u"", u"last  part "));
    EXPECT_EQ(log->Text(), u"last  part ");
}

TEST_F(ProcessingLogTest, UnlistedStageKeepsTheSelectedText) {
    log->SelectStage(STAGE_FTP_OPEN);
    for (StageCode code : {StageCode{0x0105}, StageCode{0x0401}, StageCode{0x0300}}) {
        log->SelectStage(code);
        EXPECT_EQ(log->StageText(), u"Internet FTP Open");
    }
    log->ClearStage();
    EXPECT_EQ(log->StageText(), u"");
}

TEST_F(ProcessingLogTest, OverlongEntryIsShownButNotFiled) {
    const std::u16string longest(ProcessingLog::MAX_FILE_ENTRY_LENGTH, u'a');
    const std::u16string tooLong(ProcessingLog::MAX_FILE_ENTRY_LENGTH + 1, u'b');
    log->AppendLine(longest);
    log->AppendLine(tooLong);
    EXPECT_EQ(log->Text(), longest + u"\r\n" + tooLong);
    EXPECT_EQ(LogFileBytes(), std::string(ProcessingLog::MAX_FILE_ENTRY_LENGTH, 'a') + "\r\n\r\n");
}

TEST_F(ProcessingLogTest, ClearLogEmptiesThePanelOnly) {
    log->AppendLine(u"first crawl");
    log->ClearLog();
    EXPECT_EQ(log->Text(), u"");
    EXPECT_EQ(view.text, u"");
    log->AppendLine(u"second crawl");
    EXPECT_EQ(view.text, u"second crawl");
    EXPECT_EQ(LogFileBytes(), "first crawl\r\n\r\nsecond crawl\r\n\r\n");
}

TEST_F(ProcessingLogTest, LateViewGetsTheWholeText) {
    log->AttachView(nullptr);
    log->AppendLine(u"e1");
    log->AppendLine(u"e2");
    RecordingLogView late;
    log->AttachView(&late);
    EXPECT_EQ(late.text, u"e1\r\ne2");
}

TEST_F(ProcessingLogTest, SecondProgramLeavesTheFirstOnesLogIntact) {
    log->AppendLine(u"first program");
    {
        ProcessingLog second;  // opens LOG.txt through a fresh descriptor
        EXPECT_TRUE(second.OpenLogFile(Wide(scratch.Path())));
        EXPECT_FALSE(second.IsLogFileOpen());
        second.AppendLine(u"second program");
    }
    log->AppendLine(u"still first");
    EXPECT_EQ(LogFileBytes(), "first program\r\n\r\nstill first\r\n\r\n");
}

TEST_F(ProcessingLogTest, ExitClosesTheFileAtTheWrittenLength) {
    log->AppendLine(u"entry");
    log.reset();
    EXPECT_EQ(LogFileBytes(), "entry\r\n\r\n");
    // Closed: the next program gets the file.
    ProcessingLog next;
    ASSERT_TRUE(next.OpenLogFile(Wide(scratch.Path())));
    EXPECT_TRUE(next.IsLogFileOpen());
    EXPECT_EQ(LogFileBytes(), "");
}

// While a crawl holds the file writes, entries reach the file in blocks: after a while,
// after enough bytes, and all of them at the release or when the log is closed.
TEST_F(ProcessingLogTest, HeldWritesReachTheFileInBlocksAndAllByTheRelease) {
    test::FakeTime time;
    {
        HeldLogFileWrites crawl(*log);
        log->AppendLine(u"e1");
        log->HoldFileWrites();  // holds nest
        log->AppendLine(u"e2");
        EXPECT_EQ(LogFileBytes(), "");
        EXPECT_EQ(log->LogFileOffset(), 0u);
        time.Advance(ProcessingLog::FILE_BLOCK_MS);
        log->AppendLine(u"e3");
        EXPECT_EQ(LogFileBytes(), "e1\r\n\r\ne2\r\n\r\ne3\r\n\r\n")
            << "the oldest waited long enough";
        log->AppendLine(u"e4");
        log->ReleaseFileWrites();
        EXPECT_EQ(LogFileBytes(), "e1\r\n\r\ne2\r\n\r\ne3\r\n\r\n") << "still held once";

        const std::u16string big(ProcessingLog::FILE_BLOCK_BYTES / 2, u'b');
        log->AppendLine(big);
        log->AppendLine(big);
        EXPECT_EQ(LogFileBytes().size(), 18 + 6 + 2 * (big.size() + 4))
            << "a full block is written";
        log->AppendLine(u"e5");
    }
    const std::string all = LogFileBytes();
    EXPECT_TRUE(all.ends_with("\r\n\r\ne5\r\n\r\n"));
    EXPECT_EQ(log->LogFileOffset(), all.size());

    // Entries still held when the program ends are written before the file is closed.
    log->HoldFileWrites();
    log->AppendLine(u"last");
    log.reset();
    EXPECT_EQ(LogFileBytes(), all + "last\r\n\r\n");
}

TEST(ProcessingLogFileTest, StartDirectoryLimit) {
    ScratchFolder scratch;
    const std::string longest =
        scratch.MakeFolderOfLength(ProcessingLog::MAX_START_DIRECTORY_BYTES);
    ProcessingLog accepted;
    EXPECT_TRUE(accepted.OpenLogFile(Wide(longest)));
    EXPECT_TRUE(accepted.IsLogFileOpen());
    EXPECT_TRUE(FileExists(longest + "/LOG.txt"));

    const std::string tooLong = scratch.MakeFolderOfLength(longest.size() + 1);
    ProcessingLog refused;
    EXPECT_FALSE(refused.OpenLogFile(Wide(tooLong)));
    EXPECT_FALSE(refused.IsLogFileOpen());
    EXPECT_FALSE(FileExists(tooLong + "/LOG.txt"));
    EXPECT_FALSE(refused.OpenLogFile(u""));

    refused.AppendLine(u"the panel works without a file");
    EXPECT_EQ(refused.Text(), u"the panel works without a file");
}

TEST(ProcessingLogFileTest, LinkNamedLogTxtIsNotFollowed) {
    ScratchFolder scratch;
    test::WriteFileBytes(scratch.File("precious"), "precious bytes");
    ASSERT_EQ(::symlink(scratch.File("precious").c_str(), scratch.File("LOG.txt").c_str()), 0);
    ProcessingLog log;
    EXPECT_TRUE(log.OpenLogFile(Wide(scratch.Path())));
    EXPECT_FALSE(log.IsLogFileOpen());
    log.AppendLine(u"entry");
    EXPECT_EQ(ReadFileBytes(scratch.File("precious")), "precious bytes");
}

}  // namespace
}  // namespace bw
