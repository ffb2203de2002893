#include "reporting/processing_log.h"

#include "platform/codepage/utf8.h"
#include "reporting/log_view.h"

namespace bw {
namespace {

constexpr std::u16string_view PANEL_LINE_BREAK = u"\r\n";
constexpr std::u16string_view FILE_ENTRY_END = u"\r\n\r\n";

}  // namespace

ProcessingLog::~ProcessingLog() {
    if (logFileOpen) {
        logFile.Close();
        logFileOpen = false;
    }
}

void ProcessingLog::AttachView(LogView* newView) {
    view = newView;
    if (view != nullptr) {
        view->SetText(logText);
        view->ScrollToBottom();
    }
}

bool ProcessingLog::OpenLogFile(std::u16string_view directory) {
    if (directory.empty()) {
        return false;
    }
    std::string directoryBytes;
    AppendUtf16AsUtf8(directory, directoryBytes);
    if (directoryBytes.size() > MAX_START_DIRECTORY_BYTES) {
        return false;
    }
    if (logFile.CreateForWrite(directory, LOG_FILE_NAME)) {
        logFileOffset = 0;
        logFileOpen = true;
    }
    return true;
}

bool ProcessingLog::AppendLine(std::u16string_view line) {
    if (line.empty()) {
        return false;
    }
    const std::size_t start = logText.size();
    if (start > 0) {
        logText += PANEL_LINE_BREAK;
    }
    logText += line;
    if (view != nullptr) {
        view->AppendText(std::u16string_view(logText).substr(start));
        view->ScrollToBottom();
    }
    if (logFileOpen) {
        (void)WriteLogFile(line);
    }
    return true;
}

bool ProcessingLog::WriteLogFile(std::u16string_view line) {
    if (line.empty() || line.size() > MAX_FILE_ENTRY_LENGTH) {
        return false;
    }
    fileEntry.clear();
    AppendUtf16AsUtf8(line, fileEntry);
    AppendUtf16AsUtf8(FILE_ENTRY_END, fileEntry);
    if (!logFile.WriteAt(fileEntry.data(), static_cast<std::uint32_t>(fileEntry.size()),
                         logFileOffset)) {
        return false;
    }
    logFileOffset += fileEntry.size();
    return true;
}

bool ProcessingLog::JoinParts(std::u16string_view first, std::u16string_view second,
                              std::u16string_view third, std::u16string_view fourth) {
    std::u16string joined;
    for (std::u16string_view part : {first, second, third, fourth}) {
        if (part.empty()) {
            continue;
        }
        if (!joined.empty()) {
            joined += u' ';
        }
        joined += part;
    }
    if (joined.empty()) {
        return false;
    }
    AppendLine(joined);
    return true;
}

bool ProcessingLog::LogStage(std::u16string_view stage, LogResult result,
                             std::u16string_view detail1, std::u16string_view detail2,
                             std::u16string_view detail3) {
    if (stage.empty()) {
        return false;
    }
    std::u16string first;
    if (result == LOG_OK) {
        first = u"OK ";
        first += stage;
    } else if (result == LOG_FAILED) {
        first = u"Failed ";
        first += stage;
    }
    return JoinParts(first, detail1, detail2, detail3);
}

bool ProcessingLog::LogStage(LogResult result, std::u16string_view detail1,
                             std::u16string_view detail2, std::u16string_view detail3) {
    return LogStage(stageText, result, detail1, detail2, detail3);
}

bool ProcessingLog::SelectStage(StageCode code) {
    (void)FindStageText(code, stageText);
    return true;
}

void ProcessingLog::ClearStage() { stageText = {}; }

void ProcessingLog::ClearLog() {
    logText.clear();
    logText.shrink_to_fit();
    if (view != nullptr) {
        view->SetText({});
    }
}

bool ProcessingLog::ScrollToTop() {
    if (view != nullptr) {
        view->ScrollToTop();
    }
    return true;
}

}  // namespace bw
