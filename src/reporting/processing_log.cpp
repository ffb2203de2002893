#include "reporting/processing_log.h"

#include <algorithm>

#include "platform/codepage/utf8.h"
#include "platform/services/clock.h"
#include "reporting/log_view.h"

namespace bw {
namespace {

constexpr std::u16string_view PANEL_LINE_BREAK = u"\r\n";
constexpr std::string_view FILE_ENTRY_END = "\r\n\r\n";

// Appends the UTF-8 form of text to bytes. An entry is mostly ASCII: its leading ASCII units
// are copied as they are, the rest goes through the general conversion.
void AppendEntryAsUtf8(std::u16string_view text, std::string& bytes) {
    std::size_t ascii = 0;
    while (ascii < text.size() && text[ascii] < 0x80) {
        ++ascii;
    }
    const std::size_t start = bytes.size();
    bytes.resize(start + ascii);
    std::transform(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(ascii),
                   bytes.begin() + static_cast<std::ptrdiff_t>(start),
                   [](char16_t unit) { return static_cast<char>(unit); });
    if (ascii < text.size()) {
        AppendUtf16AsUtf8(text.substr(ascii), bytes);
    }
}

}  // namespace

ProcessingLog::~ProcessingLog() {
    if (logFileOpen) {
        (void)WriteFileBlock();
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

bool ProcessingLog::OpenLogFile(std::u16string_view directory, std::u16string_view fileName) {
    if (directory.empty()) {
        return false;
    }
    std::string directoryBytes;
    AppendUtf16AsUtf8(directory, directoryBytes);
    if (directoryBytes.size() > MAX_START_DIRECTORY_BYTES) {
        return false;
    }
    if (logFileOpen) {
        (void)WriteFileBlock();  // the entries that belong to the file open so far
    }
    logFileError = 0;
    if (logFile.CreateForWrite(directory, fileName)) {
        logFileOffset = 0;
        logFileOpen = true;
    } else {
        logFileError = logFile.ErrorCode();
    }
    return true;
}

bool ProcessingLog::AppendLine(std::u16string_view line) {
    if (line.empty()) {
        return false;
    }
    if (keepPanelText) {
        const std::size_t start = logText.size();
        if (start > 0) {
            logText += PANEL_LINE_BREAK;
        }
        logText += line;
        if (view != nullptr) {
            view->AppendText(std::u16string_view(logText).substr(start));
            view->ScrollToBottom();
        }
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
    if (fileWriteHolds > 0 && fileBlock.empty()) {
        fileBlockStart = CoarseClockMilliseconds();
    }
    AppendEntryAsUtf8(line, fileBlock);
    fileBlock += FILE_ENTRY_END;
    if (fileWriteHolds == 0 || fileBlock.size() >= FILE_BLOCK_BYTES ||
        CoarseClockMilliseconds() - fileBlockStart >= FILE_BLOCK_MS) {
        return WriteFileBlock();
    }
    return true;
}

bool ProcessingLog::WriteFileBlock() {
    if (fileBlock.empty()) {
        return true;
    }
    // At most FILE_BLOCK_BYTES plus one entry of MAX_FILE_ENTRY_LENGTH units.
    const bool written = logFile.WriteAt(
        fileBlock.data(), static_cast<std::uint32_t>(fileBlock.size()), logFileOffset);
    if (written) {
        logFileOffset += fileBlock.size();
    }
    fileBlock.clear();
    return written;
}

void ProcessingLog::ReleaseFileWrites() {
    if (fileWriteHolds > 0 && --fileWriteHolds == 0 && logFileOpen) {
        (void)WriteFileBlock();
    }
}

void ProcessingLog::AppendParts(std::initializer_list<std::u16string_view> parts) {
    for (std::u16string_view part : parts) {
        if (part.empty()) {
            continue;
        }
        if (!entry.empty()) {
            entry += u' ';
        }
        entry += part;
    }
}

bool ProcessingLog::JoinParts(std::u16string_view first, std::u16string_view second,
                              std::u16string_view third, std::u16string_view fourth) {
    entry.clear();
    AppendParts({first, second, third, fourth});
    if (entry.empty()) {
        return false;
    }
    AppendLine(entry);
    return true;
}

bool ProcessingLog::LogStage(std::u16string_view stage, LogResult result,
                             std::u16string_view detail1, std::u16string_view detail2,
                             std::u16string_view detail3) {
    if (stage.empty()) {
        return false;
    }
    entry.clear();
    if (result == LOG_OK) {
        entry = u"OK ";
        entry += stage;
    } else if (result == LOG_FAILED) {
        entry = u"Failed ";
        entry += stage;
    }
    AppendParts({detail1, detail2, detail3});
    if (entry.empty()) {
        return false;
    }
    AppendLine(entry);
    return true;
}

bool ProcessingLog::LogStage(LogResult result, std::u16string_view detail1,
                             std::u16string_view detail2, std::u16string_view detail3) {
    return LogStage(stageText, result, detail1, detail2, detail3);
}

bool ProcessingLog::LogFailure(std::u16string_view detail, std::u16string_view reason) {
    if (stageText.empty()) {
        return false;
    }
    entry = u"Failed ";
    entry += stageText;
    if (!detail.empty()) {
        entry += u' ';
        entry += detail;
    }
    entry += u": ";
    entry += reason;
    AppendLine(entry);
    return true;
}

void ProcessingLog::SelectStage(StageCode code) {
    (void)FindStageText(code, stageText);  // an unlisted code leaves stageText as it was
}

void ProcessingLog::ClearStage() { stageText = {}; }

void ProcessingLog::ClearLog() {
    logText.clear();
    logText.shrink_to_fit();
    if (view != nullptr) {
        view->SetText({});
    }
}

}  // namespace bw
