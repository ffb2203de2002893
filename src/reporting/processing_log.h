#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/files/file_access.h"
#include "reporting/stage_texts.h"

namespace bw {

class LogView;

// How a stage ended: the entry starts "OK " or "Failed ".
enum LogResult : std::uint8_t { LOG_OK = 1, LOG_FAILED = 2 };

// The processing log: the text of the current crawl, shown through a LogView, and
// "LOG.txt", which collects the entries of every crawl of the run. Entries are lines;
// the panel separates them with CR LF, the file follows each with CR LF CR LF (UTF-8).
// The answers of the logging operations tell whether something was logged; the crawls
// go on either way, so callers may ignore them. One thread only.
class ProcessingLog {
  public:
    static constexpr std::u16string_view LOG_FILE_NAME = u"LOG.txt";
    // Longer entries are shown in the panel but not written to the file.
    static constexpr std::size_t MAX_FILE_ENTRY_LENGTH = 65535;
    // The longest start-up directory (UTF-8 bytes) that gets a log file.
    static constexpr std::size_t MAX_START_DIRECTORY_BYTES =
        FileAccess::MAX_DIRECTORY_AND_NAME_BYTES - 12;
    // While file writes are held, entries wait in memory until this many bytes have
    // collected or the oldest has waited FILE_BLOCK_MS.
    static constexpr std::size_t FILE_BLOCK_BYTES = 64 * 1024;
    static constexpr std::uint64_t FILE_BLOCK_MS = 200;

    ProcessingLog() = default;
    // Writes the entries still held, closes "LOG.txt", cut at the bytes written. The view is
    // not touched.
    ~ProcessingLog();
    ProcessingLog(const ProcessingLog&) = delete;
    ProcessingLog& operator=(const ProcessingLog&) = delete;

    // Shows the text through view from now on (its whole text is set at once); nullptr
    // detaches. The view must stay alive until it is detached or the log is destroyed.
    void AttachView(LogView* view);

    // Creates (or empties) fileName ("LOG.txt" unless told) in directory and holds it for the
    // run. False only for an empty or too long directory; when the file cannot be had, the log
    // answers true and works on the panel alone (IsLogFileOpen false, LogFileError the system's
    // reason).
    [[nodiscard]] bool OpenLogFile(std::u16string_view directory,
                                   std::u16string_view fileName = LOG_FILE_NAME);
    // Whether the panel text is kept (it is unless told otherwise). A front end without a log
    // panel keeps none, so its memory does not grow with the log: Text() then stays empty.
    void KeepPanelText(bool keep) { keepPanelText = keep; }

    // Appends one entry to the panel (scrolled to its end) and to "LOG.txt" (at once unless
    // file writes are held). An empty line is dropped: false.
    bool AppendLine(std::u16string_view line);
    // Appends the non-empty parts joined by single spaces. All empty: false.
    bool JoinParts(std::u16string_view first, std::u16string_view second = {},
                   std::u16string_view third = {}, std::u16string_view fourth = {});
    // Appends "OK " or "Failed " + stageText, then the non-empty details. An empty stageText
    // logs nothing: false. A result other than LOG_OK or LOG_FAILED logs the details alone.
    bool LogStage(std::u16string_view stageText, LogResult result, std::u16string_view detail1 = {},
                  std::u16string_view detail2 = {}, std::u16string_view detail3 = {});
    // LogStage with the text of the stage selected last.
    bool LogStage(LogResult result, std::u16string_view detail1 = {},
                  std::u16string_view detail2 = {}, std::u16string_view detail3 = {});
    // A failure of the stage selected last, with why: "Failed " + stage, " " + detail when
    // there is one, ": " + reason. No stage selected: false, nothing logged.
    bool LogFailure(std::u16string_view detail, std::u16string_view reason);

    // Selects the text of a listed stage; any other code keeps the previous one.
    void SelectStage(StageCode code);
    // Forgets the selected stage (each crawl starts so).
    void ClearStage();
    // The text of the stage selected last; empty when none.
    std::u16string_view StageText() const { return stageText; }

    // A crawl that logs entries fast (one per local page) holds the file writes while it
    // runs: its entries then go to "LOG.txt" in blocks (see FILE_BLOCK_BYTES) rather than
    // one write each. Holds nest; the release of the outermost writes every entry still
    // waiting, so the file is complete whenever the program waits for the user. A crash in
    // between loses the entries since the last block: while entries keep coming, the last
    // FILE_BLOCK_MS of them at most.
    void HoldFileWrites() { ++fileWriteHolds; }
    void ReleaseFileWrites();

    // Empties the panel text; "LOG.txt" is not touched.
    void ClearLog();

    // The panel text: every entry since the last ClearLog, joined by CR LF (while kept).
    const std::u16string& Text() const { return logText; }
    bool IsLogFileOpen() const { return logFileOpen; }
    // Why the last OpenLogFile could not have the file (errno; EWOULDBLOCK: another program
    // holds it); 0 after a success.
    int LogFileError() const { return logFileError; }
    // Bytes written to "LOG.txt" so far (not counting entries held back in memory).
    std::uint64_t LogFileOffset() const { return logFileOffset; }

  private:
    bool WriteLogFile(std::u16string_view line);
    // Writes the waiting entries at the end of "LOG.txt"; they are dropped either way.
    bool WriteFileBlock();
    // Appends each non-empty part to entry, separated by single spaces.
    void AppendParts(std::initializer_list<std::u16string_view> parts);

    std::u16string logText;
    std::u16string_view stageText;
    FileAccess logFile;
    std::uint64_t logFileOffset = 0;
    bool logFileOpen = false;
    int logFileError = 0;
    LogView* view = nullptr;
    bool keepPanelText = true;
    std::string fileBlock;             // UTF-8 of the entries not yet written to the file
    std::uint64_t fileBlockStart = 0;  // CoarseClockMilliseconds when the oldest one came
    unsigned fileWriteHolds = 0;
    std::u16string entry;  // reused room for building one entry
};

// Holds the file writes of a log for its own lifetime.
class HeldLogFileWrites {
  public:
    explicit HeldLogFileWrites(ProcessingLog& log) : log(log) { log.HoldFileWrites(); }
    ~HeldLogFileWrites() { log.ReleaseFileWrites(); }
    HeldLogFileWrites(const HeldLogFileWrites&) = delete;
    HeldLogFileWrites& operator=(const HeldLogFileWrites&) = delete;

  private:
    ProcessingLog& log;
};

}  // namespace bw
