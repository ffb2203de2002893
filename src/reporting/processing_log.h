#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "reporting/file_access.h"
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

    ProcessingLog() = default;
    // Closes "LOG.txt", cut at the bytes written. The view is not touched.
    ~ProcessingLog();
    ProcessingLog(const ProcessingLog&) = delete;
    ProcessingLog& operator=(const ProcessingLog&) = delete;

    // Shows the text through view from now on (its whole text is set at once); nullptr
    // detaches. The view must stay alive until it is detached or the log is destroyed.
    void AttachView(LogView* view);

    // Creates (or empties) "LOG.txt" in directory and holds it for the run. False only for
    // an empty or too long directory; when the file cannot be had, the log answers true and
    // works on the panel alone.
    [[nodiscard]] bool OpenLogFile(std::u16string_view directory);

    // Appends one entry to the panel (scrolled to its end) and to "LOG.txt". An empty line
    // is dropped: false.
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

    // Selects the text of a listed stage; any other code keeps the previous one. Always true.
    bool SelectStage(StageCode code);
    // Forgets the selected stage (each crawl starts so).
    void ClearStage();
    // The text of the stage selected last; empty when none.
    std::u16string_view StageText() const { return stageText; }

    // Empties the panel text; "LOG.txt" is not touched.
    void ClearLog();
    // Scrolls the view to its first line. Always true.
    bool ScrollToTop();

    // The panel text: every entry since the last ClearLog, joined by CR LF.
    const std::u16string& Text() const { return logText; }
    bool IsLogFileOpen() const { return logFileOpen; }
    // Bytes written to "LOG.txt" so far.
    std::uint64_t LogFileOffset() const { return logFileOffset; }

  private:
    bool WriteLogFile(std::u16string_view line);

    std::u16string logText;
    std::u16string_view stageText;
    FileAccess logFile;
    std::uint64_t logFileOffset = 0;
    bool logFileOpen = false;
    LogView* view = nullptr;
    std::string fileEntry;  // reused buffer for the UTF-8 form of one file entry
};

}  // namespace bw
